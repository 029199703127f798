#include "Sound/WebMVideoInterface.h"

namespace {
std::unique_ptr<WebMVideoInterface> s_instance;
}

bool WebMVideoInterface::startup() {
    s_instance = std::make_unique<WebMVideoInterface>();
    return true;
}

bool WebMVideoInterface::shutdown() {
    s_instance.reset();
    return true;
}

WebMVideoInterface* WebMVideoInterface::instance() {
    return s_instance.get();
}

std::unique_ptr<Video> WebMVideoInterface::open(std::string_view path) {
    return nullptr;  // PENDING(Sound): decode WebM
}
