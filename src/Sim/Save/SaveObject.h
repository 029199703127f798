#pragma once

#include "Sim/Save/Saveable.h"

#include <cstdint>

/// A Saveable that others may point to. Registered objects stand in one list, whose order gives each its index in a
/// save; a load creates all of them, by class name (see SaveClassRegistry.h), before it reads any.
///
/// A load that is refused destroys the objects it has made, read or not, possibly after the game's modules have
/// stopped. So a destructor must cope with an object that has only been through its load constructor.
class SaveObject : public Saveable {
public:
    /// The registered objects, oldest first, as a range.
    class List {
    public:
        class Iterator {
        public:
            explicit Iterator(SaveObject* object) : m_object(object) {}
            SaveObject& operator*() const { return *m_object; }
            void operator++() { m_object = m_object->m_nextObject; }
            bool operator==(const Iterator&) const = default;

        private:
            SaveObject* m_object;
        };

        Iterator begin() const;
        Iterator end() const { return Iterator(nullptr); }
        bool empty() const { return begin() == end(); }
    };

    explicit SaveObject(bool registerNow = true);
    ~SaveObject() override;
    SaveObject(const SaveObject&) = delete;
    SaveObject& operator=(const SaveObject&) = delete;

    /// Appends the object to the list, unless it is there already, and marks it as wanted in saves.
    void registerObject();

    /// Takes the object off the list. It still counts as wanted, so a pointer to it fails a save.
    void unregisterObject();

    /// Takes the object off the list and has pointers to it saved as null, until it is registered again.
    void withdrawRegistration();

    /// True for the kinds that may stay off the list until a save needs them. Every pass moves them to its end, and the
    /// quick hash leaves them out, so that neither depends on whether and when this machine has saved before.
    virtual bool isListedLate() const { return false; }
    void moveToEndOfList();

    bool isRegistered() const { return m_registered; }
    bool isRegistrationRequested() const { return m_registrationRequested; }

    /// For the sync check's quick hash: the sum over the registered objects that are deterministic and not listed late,
    /// in list order, of their class's name hash with its place among them mixed in. It reads a copy of the list that
    /// lies together in memory, as a walk over the objects themselves would take most of the time of the hash.
    static std::uint32_t hashClassesInOrder();

private:
    friend class SaveGameData;

    SaveObject* m_previousObject = nullptr;
    SaveObject* m_nextObject = nullptr;
    SaveObject** m_loadSlot = nullptr;  // the running load's reference to this object, cleared if we die first
    std::uint32_t m_saveIndex = 0;      // valid during the pass m_savePass
    std::uint32_t m_savePass = 0;
    std::uint32_t m_copyPlace = 0;  // in the copy of the list, while registered
    bool m_registrationRequested = false;
    bool m_registered = false;
};

inline constexpr SaveObject::List saveObjectList;
