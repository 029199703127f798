#pragma once

#include "Sob/Static/SobWithMeshStatic.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class ShipHoldStatic;

/// Remembers every model that has been read, by its key, so that a file is read once however many types share it.
/// The getters answer null for a key that nothing was stored under.
class StaticModelReg {
public:
    /// Null while the application is not running.
    static StaticModelReg* instance();
    static bool startup();
    static bool shutdown();

    bool isLoaded(const std::string& key) const { return m_loadedKeys.contains(key); }
    /// Call it when all parts of the model are stored.
    void markLoaded(const std::string& key) { m_loadedKeys.insert(key); }

    std::shared_ptr<SobStatic::Model> storeModel(const std::string& key, std::unique_ptr<SobStatic::Model> model);
    std::shared_ptr<SobStatic::Model> getModel(const std::string& key) const;

    std::shared_ptr<SobWithMeshStatic::Model> storeMeshModel(const std::string& key,
                                                             std::unique_ptr<SobWithMeshStatic::Model> model);
    std::shared_ptr<SobWithMeshStatic::Model> getMeshModel(const std::string& key) const;

    /// A hold that has only the model's dock paths.
    void storeShipHold(const std::string& key, std::shared_ptr<ShipHoldStatic> hold);
    std::shared_ptr<ShipHoldStatic> getShipHold(const std::string& key) const;

private:
    std::set<std::string> m_loadedKeys;
    std::map<std::string, std::shared_ptr<SobStatic::Model>> m_models;
    std::map<std::string, std::shared_ptr<SobWithMeshStatic::Model>> m_meshModels;
    std::map<std::string, std::shared_ptr<ShipHoldStatic>> m_shipHolds;
};
