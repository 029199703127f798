#pragma once

struct rndTable;

/// Gathers the meshes of a frame and draws them sorted by material.
class MeshBatcher {
public:
    // PENDING(Mesh): all but these entry points
    static void Startup() {}
    static void Shutdown() {}
    static MeshBatcher* Instance() {
        static MeshBatcher batcher;
        return &batcher;
    }
    void AttachGL(rndTable* table) {}
};
