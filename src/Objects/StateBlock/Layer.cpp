/*
 * Replaces a layer's texture and can release the old one; setting the same texture again changes
 * nothing and releases nothing.
 */
#include "Objects/StateBlock/Layer.h"

#include "Objects/Texture/Texture.h"

void Layer::setTexture(Texture* texture, bool releaseOld) {
    if (texture == m_texture)
        return;
    if (releaseOld && m_texture)
        m_texture->release();
    m_texture = texture;
}
