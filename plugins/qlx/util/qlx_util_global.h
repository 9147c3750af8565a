#pragma once

#include <QtCore/qglobal.h>

// The plug-in support library is one shared library that every plug-in links, so its seams (the
// prompts a test replaces) exist once per process and no plug-in carries a copy of the code.
#if defined(QLX_UTIL_LIBRARY)
#define QLX_UTIL_EXPORT Q_DECL_EXPORT
#else
#define QLX_UTIL_EXPORT Q_DECL_IMPORT
#endif
