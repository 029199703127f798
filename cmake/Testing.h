// Precompiled for every test.
#pragma once

#include "Standard.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
