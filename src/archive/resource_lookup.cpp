/*
 * Turns a resource name into a location and, on request, into bytes. LocateResource returns at the
 * first source that has the name; ResourceExists and ReadResource both go through it, so they
 * agree on which copy counts. ReadResource then picks the reader that suits the source found.
 */
#include "archive/resource_lookup.h"

#include "app/engine_state.h"
#include "archive/entry_reader.h"
#include "archive/mv2_lookup.h"
#include "archive/mva_lookup.h"
#include "platform/files.h"

ResourceLocation LocateResource(EngineState& s, const std::string& name_sjis, bool look_loose) {
  ResourceLocation where;
  if (name_sjis.empty()) return where;
  if (look_loose && GameFileExists(name_sjis)) {
    auto host = ResolveGamePath(name_sjis);
    // The size fields are 32 bits wide, so a negative size becomes 0 and a 5 GiB file is reported
    // as 4294967295 bytes.
    int64_t size = GameFileSize(name_sjis);
    where.source = ResourceSource::Loose;
    where.host_path = host ? *host : std::string();
    where.stored_size = where.unpacked_size = static_cast<uint32_t>(size < 0 ? 0 : size > 0xFFFFFFFF ? 0xFFFFFFFF : size);
    return where;
  }
  if (s.archives.mv2_on) {
    if (auto m = FindInMv2(s, name_sjis)) {
      where.source = ResourceSource::Mv2;
      where.host_path = m->host_path;
      where.archive_name = m->archive_name;
      where.position = m->position;
      where.stored_size = where.unpacked_size = m->size;
      return where;
    }
  }
  if (s.archives.mva_on) {
    // MvaLocation counts from the end of the prefix, ResourceLocation from the start of the file.
    // With both prefix flags set, position 100 becomes 103.
    if (auto m = FindInMva(s, name_sjis)) {
      where.source = ResourceSource::Mva;
      where.host_path = m->host_path;
      where.archive_name = m->archive_name;
      where.compression = m->compression;
      where.position = m->position + static_cast<uint64_t>(MvaPrefixLength(s.archives));
      where.stored_size = m->stored_size;
      where.unpacked_size = m->unpacked_size;
      return where;
    }
  }
  return where;
}

bool ResourceExists(EngineState& s, const std::string& name_sjis, bool look_loose) {
  return LocateResource(s, name_sjis, look_loose).source != ResourceSource::None;
}

ResourceSource ReadResource(EngineState& s, const std::string& name_sjis, std::string& bytes, ResourceLocation* where) {
  ResourceLocation at = LocateResource(s, name_sjis);
  bytes.clear();
  switch (at.source) {
    case ResourceSource::None:
      break;
    case ResourceSource::Loose:
      // An unreadable loose file ends as None with empty or partial bytes left to the reader; the
      // archives are not tried instead.
      if (!ReadHostFile(at.host_path, bytes)) at.source = ResourceSource::None;
      break;
    case ResourceSource::Mv2:
      ReadMv2Entry(s, Mv2Location{at.archive_name, at.host_path, at.position, at.stored_size}, bytes);
      break;
    case ResourceSource::Mva: {
      // Takes off the prefix that LocateResource added, because ReadMvaEntry receives an
      // MvaLocation, whose position excludes it.
      MvaLocation m{at.archive_name, at.host_path, at.compression, at.position - static_cast<uint64_t>(MvaPrefixLength(s.archives)),
                    at.stored_size, at.unpacked_size};
      ReadMvaEntry(s, m, EntryForm::Unpacked, bytes);
      break;
    }
  }
  if (where) *where = at;
  return at.source;
}
