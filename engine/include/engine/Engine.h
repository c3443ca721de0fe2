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
// Some classes were named twice in the design; one class carries both roles:
//   SharedFileHandle: CheckChange = Check, ReleaseUse = Release, base offset = section start,
//     reload flag = mirror-invalid byte, SetSectionStart moves the base offset.
//   NetworkMirror = FileMirror; FileMirrorRegistry::Acquire/Release = AcquireNetworkMirror /
//     ReleaseNetworkMirror.
//   SectionFile::SetMarks / ResetMarks / GetBufferLock = FileReader::PublishRange /
//     WithdrawRange / GetLock; ReadBuffer::share = its mode byte, rangeStart/rangeEnd = its marks.
//   FileState is the result of a check (Unknown ... Recreated); the snapshot a check keeps is
//     FileSnapshot.
//   BlockEntry = BlockInfo (the 33-byte layout: checksum in place of the file offset);
//     VirtualLineFile::AnalyzeBlockText = CountBlockLines (with ComputeBlockInfo below it);
//     BuildBlockLineTable = BuildLineRecords; the line table = the line records (LineRecord).
//   CallbackEvent = LineFileEvent; the block lock = the buffer lock of the line table;
//     the analysed-block count and line-end total = the totals of full blocks; the last
//     contiguous block = the analysed-block watermark.

#include "engine/BlockEntry.h"
#include "engine/BlockLineCounter.h"
#include "engine/BufferedFileWriter.h"
#include "engine/CallbackEvent.h"
#include "engine/CodePageDecoder.h"
#include "engine/CodePages.h"
#include "engine/FileMirrorRegistry.h"
#include "engine/FileState.h"
#include "engine/FileChangeCallback.h"
#include "engine/JoinAndDeleteThread.h"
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
#include "engine/SharedFileHandleUse.h"
#include "engine/SplitString.h"
#include "engine/TracedCriticalSection.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "engine/VirtualLineFileCallback.h"
#include "engine/WorkTuningTable.h"
