// Loads the renderer, starts the render objects over it, and opens and closes each drawn frame.
#pragma once

struct rndTable;

/// Filled while the renderer is loaded.
rndTable& getRendererTable();
bool isRendererLoaded();

/// With no device named, the best one.
bool loadRenderer(const char* device = nullptr);
bool unloadRenderer();

/// The window must be open.
bool startRenderObjects();
bool stopRenderObjects();

/// Runs when a frame has been drawn and before it is shown. Adding a function again moves it to the end.
using AfterDrawFunction = void (*)();
void addAfterDrawFunction(AfterDrawFunction function);
void removeAfterDrawFunction(AfterDrawFunction function);

/// The screen regions are drawn between these two.
void beforeRegionDraw();
void afterRegionDraw();
