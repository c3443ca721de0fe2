#pragma once

// The line engine: the library every view, search and filter reads files through.
//
// Reading. A SectionFile shows one physical file from a section start to its end and owns the
// ReadBuffer windows that are loaded from it; reads copy what a sharing buffer already holds and
// read only the rest. Every reader works through a SharedFileHandle: open only while used, pread
// into aligned memory, never a mapping, and a change check by (device, inode), size and
// modification time of the path against the open descriptor. A file on a network file system
// can be read through a NetworkMirror, a local temporary copy shared through FileMirrorRegistry.
//
// Text. Code pages (CodePages.h) load single-byte tables from mapping files; a CodePageDecoder
// turns a file's bytes into UTF-16 for display and search texts into the file's bytes.
//
// Work. WorkTuningTable sizes the thread pools and blocks of each kind of work.
//
// Lines. A VirtualLineFile divides its section into blocks and keeps one 33-byte BlockEntry per
// block (exact when analysed, estimated until then) and the LineRecords of one page (two blocks).
// BlockLineCounter counts a block's line feeds with SIMD; QuickInfo looks at a file's head only;
// GetLineDisplayText turns a record into display text.
//
// Background work. Each VirtualLineFile runs its actions (line information, appended data,
// find, filter, delta times, clear, reset) on its action thread and checks for changes on its
// update checker. Find (PrepareFind, SearchContext, SearchWorkPackage), filtering (StartFilter,
// FilterPassDriver, FilterOutput, RuntimeFilterThread), the delta-time passes (CollectionDriver,
// DeltaSearchDriver over TimestampFormat) and thread splitting (SplitThreads, SplitPassDriver,
// SplitOutputManager) cut the section into DataProvider chunks for a pool and put the chunk
// results back in file order before anything is stored. LineRangeSet holds the selection, the
// previous selection, the snippet ranges and the marks as line ranges; TimePatternDetector
// proposes a time-stamp pattern; SplitFile and ApplyModifications write parts and modified
// copies of the file, never losing the original.

#include "engine/BlockEntry.h"
#include "engine/BlockLineCounter.h"
#include "engine/BufferedFileWriter.h"
#include "engine/CallbackEvent.h"
#include "engine/CodePageDecoder.h"
#include "engine/CodePages.h"
#include "engine/FileMirrorRegistry.h"
#include "engine/FileState.h"
#include "engine/FileChangeCallback.h"
#include "engine/FilterEntry.h"
#include "engine/FindMatch.h"
#include "engine/FindParameters.h"
#include "engine/FindResultSlot.h"
#include "engine/internal/JoinAndDeleteThread.h"
#include "engine/LineDisplayText.h"
#include "engine/LineRecord.h"
#include "engine/LineTranslator.h"
#include "engine/NetworkMirror.h"
#include "engine/NetworkPath.h"
#include "engine/OpenSettings.h"
#include "engine/QuickInfo.h"
#include "engine/ReadBuffer.h"
#include "engine/SectionFile.h"
#include "engine/SharedFileHandle.h"
#include "engine/internal/SharedFileHandleUse.h"
#include "engine/internal/SplitString.h"
#include "engine/ThreadSplitSettings.h"
#include "engine/TimestampFormat.h"
#include "engine/TracedCriticalSection.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "engine/VirtualLineFileCallback.h"
#include "engine/WorkTuningTable.h"
