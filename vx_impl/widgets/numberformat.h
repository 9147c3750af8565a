#pragma once

#include <QString>

// Ruler labels. The end labels of a ruler give the exact position with its digits grouped in threes
// ("1 234 567"); the labels between them are kept short with a suffix ("5k", "2.3m", "1.5G").
QString formatGroupedNumber(int n);
QString formatShortNumber(int n);
