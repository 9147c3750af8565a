#pragma once

#include <typeinfo>

// Tells whether the dynamic type of a polymorphic object was compiled into the same loaded library
// as a given function. The host uses it to find what a plug-in left registered (graph-algorithm
// factories, embedded tasks), whenever the plug-in registered it, before the library is unloaded.
bool isSameLibrary(const void* codeAddress, const void* anchorFunction);

template <typename T>
bool isObjectOfLibrary(const T* object, const void* anchorFunction)
{
    // The type information of a class lives in the library that defines the class's virtual
    // functions; a plug-in's classes are local to its library.
    return object != nullptr && anchorFunction != nullptr && isSameLibrary(&typeid(*object), anchorFunction);
}
