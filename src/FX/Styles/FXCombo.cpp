// The two styles that only play other effects.

#include "FX/Styles/FXStyles.h"
#include "Memory/FixedSizeObjAllocator.h"

namespace {

// The manager must exist, as the pointer is not checked.
FXManager& manager() {
    return *FXManager::instance();
}

/// Starts its children at once, and has them follow it.
class GroupObject : public FXManager::Object {
public:
    // The children are created while this object is still being constructed, with its handle as
    // their parent. Empty names are skipped, and a child whose handle tests false is not kept.
    GroupObject(std::span<const std::string> names, FXHandle handle, FXHandle parent) : Object(handle, parent) {
        for (const std::string& name : names) {
            if (const FXHandle child = name.empty() ? FXHandle() : manager().createChildEffect(name, handle, {}))
                m_children.push_back(child);
        }
    }

    void setTransform(const matrix4& transform) override {
        Object::setTransform(transform);
        forward(&FXManager::setTransform, transform);
    }
    // The children get the value as it came: -2 is kept here as 0 but passed on as -2.
    void setScale(float scale) override {
        Object::setScale(scale);
        forward(&FXManager::setScale, scale);
    }
    void setLength(float length) override {
        Object::setLength(length);
        forward(&FXManager::setLength, length);
    }

protected:
    // Calls one of the manager's methods for each child still listed. The operation must not
    // change m_children, which is being walked.
    void forward(auto operation, const auto&... arguments) const {
        for (const FXHandle child : m_children)
            (manager().*operation)(child, arguments...);
    }
    /// Whether any had ended.
    bool forgetEndedChildren() {
        return std::erase_if(m_children, [](FXHandle child) { return manager().isDone(child); }) > 0;
    }

    std::vector<FXHandle> m_children;
};

// Passes on velocity and channel value too, which a conditional group does not.
class ComboObject final : public GroupObject, public Pooled<ComboObject, 256> {
public:
    using GroupObject::GroupObject;

    void setVelocity(const vector3& velocity) override {
        Object::setVelocity(velocity);
        forward(&FXManager::setVelocity, velocity);
    }
    // Reports success whether or not a child made use of the value.
    bool setChannelValue(float value) override {
        forward(&FXManager::setChannelValue, value);
        return true;
    }
    bool update(float) override {
        forgetEndedChildren();
        // A stop ends the group at its next update; otherwise it lasts until its last child has
        // ended.
        return m_stopRequested || m_children.empty();
    }
};

// Lasts until one child ends, then stops the others and waits until they are done as well. Its own
// stop request is not consulted.
class ConditionalObject final : public GroupObject {
public:
    using GroupObject::GroupObject;

    bool update(float) override {
        if (forgetEndedChildren())
            forward(&FXManager::stopEffect);
        return m_children.empty();
    }
};

template <FXStyle Style, class Obj, std::size_t ChildCount>
class GroupType final : public FXManager::Type {
public:
    // The properties refer to the elements of m_children, so the vector must keep its size from
    // here on. ChildCount may not exceed the eight names.
    GroupType() {
        constexpr const char* kNames[] = {"Fx1", "Fx2", "FX3", "FX4", "FX5", "FX6", "FX7", "FX8"};
        for (std::size_t i = 0; i < ChildCount; ++i)
            addProperty(kNames[i], m_children[i]);
    }

    FXStyle getStyle() const override { return Style; }
    bool isDrawn() const override { return false; }
    float getDuration() const override {
        // Children without a known duration count as 0: with 2, 5 and an unknown one the answer is
        // 5, and with none known it is 0.5.
        float longest = 0.5f;
        for (const std::string& name : m_children)
            longest = std::max(longest, manager().getTypeDuration(name).value_or(0.0f));
        return longest;
    }
    std::vector<std::string> collectDependencies() const override { return m_children; }
    std::unique_ptr<FXManager::Object> createObject(FXHandle handle, FXHandle parent) override {
        return std::make_unique<Obj>(m_children, handle, parent);
    }

private:
    // Makes ChildCount empty strings, since a number cannot turn into a string element.
    std::vector<std::string> m_children{ChildCount};
};

}  // namespace

std::unique_ptr<FXManager::Type> FXCombo::makeType() {
    return std::make_unique<GroupType<FXStyle::Combo, ComboObject, 8>>();
}

std::unique_ptr<FXManager::Type> FXConditional::makeType() {
    return std::make_unique<GroupType<FXStyle::Conditional, ConditionalObject, 2>>();
}
