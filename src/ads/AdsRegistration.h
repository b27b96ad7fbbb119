// Registers the advert layer's component types with the ComponentRegistry, so templates can name them.
#pragma once

void RegisterAdsComponents();
