#pragma once

#include <QString>

// A new text key: 13 random characters from 1-9, a-z and A-Z, then a process-wide counter.
QString NewUniqueId();
