#pragma once
// The one replaceable instance behind a seam: what a program or test
// installed, else the seam's default.

#include <boost/shared_ptr.hpp>

#include <mutex>

template <typename T> class InstalledSlot
{
public:
    void Install(const boost::shared_ptr<T>& rxInstance)
    {
        std::lock_guard alLock(amMutex);
        pmInstalled = rxInstance;
    }
    boost::shared_ptr<T> Installed() const
    {
        std::lock_guard alLock(amMutex);
        return pmInstalled;
    }
    // The installed instance, else rxDefault.
    T& Get(T& rxDefault) const
    {
        std::lock_guard alLock(amMutex);
        return pmInstalled ? *pmInstalled : rxDefault;
    }

private:
    mutable std::mutex amMutex;
    boost::shared_ptr<T> pmInstalled;
};
