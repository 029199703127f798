#pragma once

class Sob;

/// The first of the objects that the player has selected; null when there are none.
const Sob* getFirstSelectedSob();
