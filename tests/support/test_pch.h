#pragma once

#include "zorbin_pch.h"

#include <QtTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
