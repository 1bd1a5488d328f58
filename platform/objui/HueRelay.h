#pragma once
// The networked colour-data service: it moves colour objects as byte
// streams, through one adapter per kind of object. The service keeps its
// root (where it publishes); the objects it fetches come from a source,
// which the network layer sets; without one the service is not configured
// and fetches nothing.

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <iosfwd>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FlagSet;
class objectId;
class Window;

class IHueRelayObjectAdapter
{
public:
    IHueRelayObjectAdapter();
    virtual ~IHueRelayObjectAdapter();
    // Fills the object from the stream; false, the object unchanged, when
    // the stream does not hold a whole object of the adapter's kind.
    virtual bool LoadObject(std::iostream& rxStream, objectId* pxObject) = 0;
    // Writes the object into the stream; errors pass to the caller.
    virtual void StoreObject(std::iostream& rxStream, objectId* pxObject) = 0;
    virtual int GetObjectType() = 0;
    virtual boost::shared_ptr<objectId> CreateObject() = 0;
};

class HueRelay
{
public:
    // The stream of an object of the kind asked for, or none.
    using Source = boost::function<std::optional<std::string>(int axObjectType)>;
    // The service's browser: the objects the user chose among the types of
    // the set; false when the user cancelled.
    using Chooser = boost::function<bool(Window* pxParent, const FlagSet& rxTypes,
                                         std::vector<boost::shared_ptr<objectId>>& rxChosen)>;

    static HueRelay& Instance();

    // A second adapter of one kind replaces the first.
    void RegisterHueRelayAdapter(const boost::shared_ptr<IHueRelayObjectAdapter>& rxAdapter);
    void UnregisterHueRelayAdapter(int axObjectType);
    boost::shared_ptr<IHueRelayObjectAdapter> GetAdapter(int axObjectType) const;

    void SetRoot(const std::string& rxRoot);
    std::string GetRoot() const;
    // The node the service's browser starts from (the program's data); an
    // empty pointer lets it go.
    void SetRootObject(const boost::shared_ptr<objectId>& rxRoot);
    boost::shared_ptr<objectId> GetRootObject() const;

    // An empty source: not configured.
    void SetSource(const Source& rxSource);
    bool IsConfigured() const;
    // A new object read from the source's stream; empty when the service is
    // not configured, no adapter serves the kind or the stream is refused.
    boost::shared_ptr<objectId> GetObject(int axObjectType);
    // An empty chooser: no browser, so nothing can be chosen.
    void SetChooser(const Chooser& rxChooser);
    // The objects the user chose in the service's browser, of the types in
    // the set; false when none was chosen or no browser is configured. The
    // flags (several objects, refreshed from their source) are kept for the callers.
    bool GetObject(Window* pxParent, const FlagSet& rxTypes, std::vector<boost::shared_ptr<objectId>>& rxChosen,
                   bool axMultiple, bool axRefresh);
    // The object's stream through its kind's adapter; empty without one.
    std::optional<std::string> MakeStream(int axObjectType, objectId& rxObject);

private:
    HueRelay() = default;

    mutable std::mutex amMutex;
    std::map<int, boost::shared_ptr<IHueRelayObjectAdapter>> amAdapters;
    std::string amRoot;
    boost::shared_ptr<objectId> pmRootObject;
    Source amSource;
    Chooser amChooser;
};
