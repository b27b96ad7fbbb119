// Registers the reward screens' components (the lucky spin, its wheel, sector displays, claim panel and
// countdown, the claim-skin popup) under the type names templates use.
#pragma once

void RegisterRewardsComponents();
