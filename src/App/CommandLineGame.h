// Games that start without the front end: "-load <level>" for a skirmish, "-startingLevel <mission>" for a campaign.
#pragma once

/// Sets the game up and requests its start. False when none was asked for, or it does not exist, which is reported.
bool startFromCommandLine();
