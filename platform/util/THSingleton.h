#pragma once
// The singletons of the libraries register how they are deleted, so that
// the end of the run releases them all at once, the last made first.

#include <boost/function.hpp>

#include <memory>

class THSingleton
{
public:
    static void Register(const boost::function<void()>& rxDelete);
    static void DeleteAllSingleton();
};

// The one object of T for the run: Set replaces it, and the first Set after
// a release registers its deletion with the others.
template <class T>
class THSingletonOf
{
public:
    static T* Set(T* pxObject)
    {
        const bool alFirst = !Slot();
        Slot().reset(pxObject);
        if (alFirst)
            THSingleton::Register(&Delete);
        return Slot().get();
    }
    static T* Get() { return Slot().get(); }
    static void Delete() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot()
    {
        static std::unique_ptr<T> agSlot;
        return agSlot;
    }
};
