#pragma once

#include "Sim/Save/Saveable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class ObjectiveKind : std::int32_t { Primary = 0, Secondary = 1 };                          // saved by value
enum class ObjectiveState : std::int32_t { Off = 0, Incomplete = 1, Complete = 2, Failed = 3 };  // saved by value

/// Something that a mission asks of the player. Its texts are localised already.
class Objective {
public:
    Objective(int id, std::u16string title, ObjectiveKind kind) : m_title(std::move(title)), m_id(id), m_kind(kind) {}

    int getId() const { return m_id; }
    ObjectiveKind getKind() const { return m_kind; }
    const std::u16string& getTitle() const { return m_title; }
    const std::vector<std::u16string>& getLines() const { return m_lines; }
    void addLine(std::u16string text) { m_lines.push_back(std::move(text)); }

    ObjectiveState getState() const { return m_state; }
    /// A change to Complete or Failed is announced.
    void setState(ObjectiveState state);

private:
    friend class ObjectiveList;

    std::u16string m_title;
    std::vector<std::u16string> m_lines;
    std::int32_t m_id = 0;
    ObjectiveKind m_kind = ObjectiveKind::Primary;
    ObjectiveState m_state = ObjectiveState::Incomplete;
};

/// The objectives of the running game, in the order in which they were given. None is ever removed.
class ObjectiveList final : public Saveable {
public:
    /// Null outside a game.
    static ObjectiveList* instance();

    // The game module "Objectives".
    static bool startModule();
    static bool stopModule();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);

    /// Gives it the next id, from 1, and announces it.
    Objective& add(std::u16string title, ObjectiveKind kind);
    /// Null when there is none.
    Objective* findObjective(int id) const;
    const std::vector<std::unique_ptr<Objective>>& getObjectives() const { return m_objectiveList; }

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

private:
    void saveObjectives(SaveGameData& data) const;
    void loadObjectives(SaveGameData& data);

    std::vector<std::unique_ptr<Objective>> m_objectiveList;
    std::int32_t m_idCnt = 1;
};
