/*
 * Keeps the one registry and its tables of model parts, so that types with the same key get the
 * same objects and not copies. startup() must run before instance() is used. Parts outlive
 * shutdown() for as long as a static still holds them.
 */
#include "Sob/StaticModelReg.h"

namespace {

std::unique_ptr<StaticModelReg> s_instance;

template <class T>
std::shared_ptr<T> lookUp(const std::map<std::string, std::shared_ptr<T>>& table, const std::string& key) {
    // find() leaves the table unchanged, where indexing would add a null entry for an unknown key.
    const auto found = table.find(key);
    return found != table.end() ? found->second : nullptr;
}

}  // namespace

StaticModelReg* StaticModelReg::instance() {
    return s_instance.get();
}

bool StaticModelReg::startup() {
    s_instance = std::make_unique<StaticModelReg>();
    return true;
}

bool StaticModelReg::shutdown() {
    s_instance.reset();
    return true;
}

std::shared_ptr<SobStatic::Model> StaticModelReg::storeModel(const std::string& key,
                                                             std::unique_ptr<SobStatic::Model> model) {
    // Replaces an earlier model under this key; statics that hold the old one keep it.
    return m_models[key] = std::move(model);
}

std::shared_ptr<SobStatic::Model> StaticModelReg::getModel(const std::string& key) const {
    return lookUp(m_models, key);
}

std::shared_ptr<SobWithMeshStatic::Model>
StaticModelReg::storeMeshModel(const std::string& key, std::unique_ptr<SobWithMeshStatic::Model> model) {
    return m_meshModels[key] = std::move(model);
}

std::shared_ptr<SobWithMeshStatic::Model> StaticModelReg::getMeshModel(const std::string& key) const {
    return lookUp(m_meshModels, key);
}

void StaticModelReg::storeShipHold(const std::string& key, std::shared_ptr<ShipHoldStatic> hold) {
    m_shipHolds[key] = std::move(hold);
}

std::shared_ptr<ShipHoldStatic> StaticModelReg::getShipHold(const std::string& key) const {
    return lookUp(m_shipHolds, key);
}
