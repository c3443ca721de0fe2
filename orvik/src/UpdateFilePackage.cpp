/*
 * Work package whose run only calls updateContent on its handler.
 */
#include "orvik/UpdateFilePackage.h"

#include "orvik/RemoteFileHandler.h"

void UpdateFilePackage::run(std::int32_t) { m_handler->updateContent(); }
