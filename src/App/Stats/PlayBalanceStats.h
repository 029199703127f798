#pragma once

/// With the option "-dumpPlayBalanceStats", writes what each player still has, has lost and has researched to the log
/// "univstats-(<campaign>).csv". Called as a game ends; false when the file cannot be created.
bool dumpPlayBalanceStats();
