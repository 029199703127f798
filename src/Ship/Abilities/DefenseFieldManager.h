#pragma once

#include "Sim/Save/SaveObject.h"
#include "Sim/SobID.h"

class DefenseField;
struct DefenseFieldStatic;

/// A ship's defense field: while it is on, and has charge, a DefenseField object goes wherever the ship goes.
/// Whether it is on is kept in the ship's animation state, which a cloak would share.
class DefenseFieldManager final : public SaveObject {
public:
    /// Switches on a field that starts active.
    explicit DefenseFieldManager(const Ship& ship);
    DefenseFieldManager() = default;
    ~DefenseFieldManager() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    bool isOn() const;
    bool canActivate() const;
    /// A field stays on until its minimum use is reached.
    bool canDeactivate() const;
    void activate();
    void deactivate();
    void removeField();
    DefenseField* getField() const;
    float getRemainingFraction() const;

    /// Once a step.
    void update();

private:
    const DefenseFieldStatic* getStatic() const;

    SobID m_owner;
    SobID m_field;
    float m_usage = 0.0f;
};
