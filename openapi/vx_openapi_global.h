#pragma once

#include <QtCore/qglobal.h>

// Everything the program and the plug-ins share is exported from vx_openapi; the build is
// compiled with hidden visibility, so a class without this macro would lose its meta-object
// and type information at the library boundary (qobject_cast and dynamic_cast would fail).
#if defined(VX_OPENAPI_LIBRARY)
#define VX_OPENAPI_EXPORT Q_DECL_EXPORT
#else
#define VX_OPENAPI_EXPORT Q_DECL_IMPORT
#endif
