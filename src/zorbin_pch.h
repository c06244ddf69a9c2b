#pragma once

// Precompiled for every target: the Qt headers nearly every file includes.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtSql>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>
