// What nearly every test source includes, compiled once for all test programs.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/render.h"
#include "platform/ui.h"
