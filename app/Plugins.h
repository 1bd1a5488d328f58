/*
 * Each concrete module gives its name and a picture loaded by a fixed resource id; extra lines are
 * optional and empty by default.
 */
#pragma once
// The add-on modules that the start-up logo shows.

#include "platform/base/Bitmap.h"

#include <string>
#include <vector>

class PLPlugin
{
public:
    virtual ~PLPlugin() = default;
    virtual std::string GetName() const = 0;
    virtual Bitmap GetBitmap() const = 0;
    virtual std::vector<std::string> GetExtras() const { return {}; }
};

// Still abstract, as it overrides nothing; it only groups the Veranto modules under one type.
class VerantoPlugin : public PLPlugin
{
};

class CxFPlugin : public PLPlugin
{
public:
    std::string GetName() const override { return "CxF"; }
    Bitmap GetBitmap() const override { return Bitmap(ResId(2500)); }
};

class VerantoStandardPlugin : public VerantoPlugin
{
public:
    std::string GetName() const override { return "Veranto"; }
    Bitmap GetBitmap() const override { return Bitmap(ResId(2501)); }
};

class VerantoPolytintPlugin : public VerantoPlugin
{
public:
    std::string GetName() const override { return "Veranto Polytint"; }
    Bitmap GetBitmap() const override { return Bitmap(ResId(2502)); }
};
