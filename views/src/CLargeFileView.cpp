#include "views/CLargeFileView.h"
