#pragma once

class IFF;
class IFFChunk;
class Mesh;

/// Reads a STAT chunk, and adds one entry to each of the mesh's shader sets. False for a damaged chunk; fatal when the
/// shader is unknown or the chunk lacks a value that it needs.
bool handleSTAT(IFF& iff, IFFChunk& chunk, Mesh& mesh);
