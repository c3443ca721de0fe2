/*
 * Skips nested XML: a child start pushes the one shared handler again and its end pops once, so
 * the handler stack stays balanced.
 */
#include "orvik/UnknownHandler.h"

UnknownHandler UnknownHandler::m_defaultUnknownHandler;

XMLContentHandler<XMLConfigHandler>* UnknownHandler::StartChild(const XMLElement&,
                                                                XMLHandler<XMLConfigHandler>& handler) {
    handler.pushHandler(&m_defaultUnknownHandler);
    return &m_defaultUnknownHandler;
}

void UnknownHandler::EndChild(const XMLElement&, XMLHandler<XMLConfigHandler>& handler) {
    handler.popHandler();
}
