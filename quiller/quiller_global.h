#pragma once

// Export macro of the quiller library. Only the three C entry points carry it; everything else in the
// library has hidden visibility.
#if defined(_WIN32)
#  if defined(QUILLER_LIBRARY)
#    define QUILLER_EXPORT __declspec(dllexport)
#  else
#    define QUILLER_EXPORT __declspec(dllimport)
#  endif
#else
#  define QUILLER_EXPORT __attribute__((visibility("default")))
#endif
