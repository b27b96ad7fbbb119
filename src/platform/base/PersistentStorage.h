// Where the data folder is not a plain disk (the browser keeps it in memory and mirrors it to its own
// persistent storage), a committed change must also be pushed out, or a closed tab loses it. Writers call
// this after each committed change; on the desktop it does nothing.
#pragma once

// Asks for the data folder to be written out to persistent storage soon (coalesced: many changes in one frame
// cost one write-out).
void PersistentStorageChanged();
