#pragma once
// A sound loaded by resource path ("Sounds/menu" finds Sounds/menu.wav or .ogg), decoded by the
// engine's audio backend. Clips are shared and immutable; the backend keeps each one for the
// whole run, so repeated loads of the same path cost a map look-up.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class AudioBackend;
class Engine;

class AudioClip {
public:
    AudioClip(std::string p_name, std::filesystem::path p_file, float p_length,
              const AudioBackend* p_owner, std::shared_ptr<void> p_data)
        : _name(std::move(p_name)),
          _file(std::move(p_file)),
          _length(p_length),
          _owner(p_owner),
          _data(std::move(p_data)) {}

    // The clip at a resource path, or null when there is none or it cannot be decoded (logged
    // once per path). Uses the engine's audio backend, installing the null one if none was
    // chosen yet.
    static std::shared_ptr<const AudioClip> Load(Engine& p_engine, std::string_view p_path);

    const std::string& GetName() const { return _name; }  // the resource path
    const std::filesystem::path& GetFile() const { return _file; }
    float GetLength() const { return _length; }  // seconds; 0 when unknown

    // Decoded data, meaningful only to the backend that made the clip.
    const AudioBackend* Owner() const { return _owner; }
    const std::shared_ptr<void>& Data() const { return _data; }

private:
    std::string _name;
    std::filesystem::path _file;
    float _length;
    const AudioBackend* _owner;
    std::shared_ptr<void> _data;
};

}  // namespace platform
