#pragma once
// The base of the name-clash checks run on objects that enter the database
// from outside: it reads the names of every stored object once, when the
// check is made (or is given those that can clash), and answers whether a
// name is still free.
#include <string>
#include <unordered_map>
#include <unordered_set>

class String;
class objectId;

class ObjectImportCheckImpl
{
public:
    // A failed read leaves the set empty and unloaded: every name then
    // counts as taken.
    ObjectImportCheckImpl();
    // Knows only these stored names: those that can clash, read by the
    // caller in the transaction the checked objects are stored in.
    explicit ObjectImportCheckImpl(std::unordered_set<std::string> axStoredNames);
    virtual ~ObjectImportCheckImpl();
    ObjectImportCheckImpl(const ObjectImportCheckImpl&) = delete;
    ObjectImportCheckImpl& operator=(const ObjectImportCheckImpl&) = delete;

    // True: store the object as it now stands.
    virtual bool CheckObject(objectId& rxObject);
    virtual void PostCheck(unsigned long axFirst, unsigned long axSecond) = 0;

    bool IsNameFree(const objectId& rxObject) const;
    bool IsNameFree(const std::string& rxName) const;
    void AddName(const std::string& rxName);
    bool IsLoaded() const { return amLoaded; }
    // The names this check let pass, for the objects of one import that are
    // not stored yet: a name repeated within a file clashes as a stored one.
    // rxScope tells where a name must be unique (a customer, a group); a
    // name given to the object itself is no clash.
    bool WasGiven(const std::string& rxScope, const String& rxName, const objectId& rxObject) const;
    void NoteGiven(const std::string& rxScope, const objectId& rxObject);
    // The same with the key of scope and name made once, for a check that
    // asks and then notes the same name.
    static std::string GivenKey(const std::string& rxScope, const String& rxName);
    // The same with the name's UTF-8 text (its ToStdString) at hand.
    static std::string GivenKey(const std::string& rxScope, const String& rxName, const std::string& rxUtf8);
    bool WasGivenKey(const std::string& rxKey, const objectId& rxObject) const;
    void NoteGivenKey(std::string axKey, const objectId& rxObject);

private:
    std::unordered_set<std::string> amNames;
    std::unordered_map<std::string, const objectId*> amGiven;
    bool amLoaded = false;
};
