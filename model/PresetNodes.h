#pragma once
// The elements of the presets file, one class per element over the XML
// document: each writes its object's values and children into the current
// element and reads them back from it. Values are child elements holding
// text; numbers are written in decimal.

#include <cstdint>
#include <string>

class JobViewSetting;
class Point;
class Preset;
class SerieViewSetting;
class Size;
class XML;

class XMLNode
{
public:
    XMLNode(XML& rxDocument, const char* pxName) : rmDocument(rxDocument), pmName(pxName) {}
    virtual ~XMLNode() = default;
    const char* GetName() const { return pmName; }

    virtual void StoreValues() = 0;
    virtual void LoadValues() = 0;

    // Enters the child's element, writes it, leaves it.
    void StoreChild(XMLNode& rxChild);
    // When the next element has the child's name: enters, reads, leaves and
    // answers true; otherwise changes nothing.
    bool LoadChild(XMLNode& rxChild);

protected:
    void SetString(const char* pxName, const std::string& rxText);
    // An absent value reads as "".
    std::string GetString(const char* pxName);
    void SetUnsignedLong(const char* pxName, uint32_t axValue);
    // An absent value reads as 0; a value that is no unsigned 32-bit number
    // throws XMLException.
    uint32_t GetUnsignedLong(const char* pxName);

    XML& rmDocument;

private:
    const char* pmName;
};

class PresetNode : public XMLNode
{
public:
    PresetNode(XML& rxDocument, Preset& rxPreset) : XMLNode(rxDocument, "Preset"), rmPreset(rxPreset) {}
    void StoreValues() override;
    void LoadValues() override;

private:
    Preset& rmPreset;
};

class JobModeNode : public XMLNode
{
public:
    JobModeNode(XML& rxDocument, Preset& rxPreset) : XMLNode(rxDocument, "JobMode"), rmPreset(rxPreset) {}
    void StoreValues() override;
    void LoadValues() override;

private:
    Preset& rmPreset;
};

class SerieModeNode : public XMLNode
{
public:
    SerieModeNode(XML& rxDocument, Preset& rxPreset) : XMLNode(rxDocument, "SerieMode"), rmPreset(rxPreset) {}
    void StoreValues() override;
    void LoadValues() override;

private:
    Preset& rmPreset;
};

// A "Window" element: the display kind of a view setting.
class ViewSettingNode : public XMLNode
{
public:
    ViewSettingNode(XML& rxDocument, uint32_t& rxDisplay) : XMLNode(rxDocument, "Window"), rmDisplay(rxDisplay) {}
    void StoreValues() override;
    void LoadValues() override;

private:
    uint32_t& rmDisplay;
};

class JobViewSettingNode : public ViewSettingNode
{
public:
    JobViewSettingNode(XML& rxDocument, JobViewSetting& rxSetting);
    void StoreValues() override;
    void LoadValues() override;

private:
    JobViewSetting& rmSetting;
    uint32_t amDisplay;
};

class SerieViewSettingNode : public ViewSettingNode
{
public:
    SerieViewSettingNode(XML& rxDocument, SerieViewSetting& rxSetting);
    void StoreValues() override;
    void LoadValues() override;

private:
    SerieViewSetting& rmSetting;
    uint32_t amDisplay;
};

// Coordinates are signed 16-bit values, written sign-extended as unsigned
// 32-bit numbers (-5 as 4294967291) and read back from their low 16 bits.
class PointNode : public XMLNode
{
public:
    PointNode(XML& rxDocument, Point& rxPoint) : XMLNode(rxDocument, "Point"), rmPoint(rxPoint) {}
    void StoreValues() override;
    void LoadValues() override;

private:
    Point& rmPoint;
};

class SizeNode : public XMLNode
{
public:
    SizeNode(XML& rxDocument, Size& rxSize) : XMLNode(rxDocument, "Size"), rmSize(rxSize) {}
    void StoreValues() override;
    void LoadValues() override;

private:
    Size& rmSize;
};
