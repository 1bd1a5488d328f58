#pragma once
// What one display window shall show: a display kind and a series.

#include <boost/shared_ptr.hpp>

class Serie;

class ViewSetting
{
public:
    ViewSetting() = default;
    ViewSetting(unsigned short axDisplay, const boost::shared_ptr<Serie>& rxSerie)
        : amDisplay(axDisplay), pmSerie(rxSerie) {}

    unsigned short GetDisplay() const { return amDisplay; }
    boost::shared_ptr<Serie> GetSerie() const { return pmSerie; }

private:
    unsigned short amDisplay = 0;
    boost::shared_ptr<Serie> pmSerie;
};
