// Precompiled for every test.
#pragma once

#include "Standard.h"

#define GTEST_HAS_PTHREAD 1  // as the package defines it on the command line

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
