#pragma once
// The singletons of the libraries register how they are deleted, so that
// the end of the run releases them all at once, the last made first.

#include <boost/function.hpp>

class THSingleton
{
public:
    static void Register(const boost::function<void()>& rxDelete);
    static void DeleteAllSingleton();
};
