#pragma once
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

// Design data that cannot be used. The message names the file and the field.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where content/ lives: engine::Application::contentPath().
struct ContentFiles {
    static std::string directory();
    static std::string path(const std::string& relative);
    // Parses a JSON file; a missing or malformed file is a ContentError naming it.
    static nlohmann::json readJson(const std::string& relative);
};

// Typed reads of one JSON object that report "<file>: field '<path>': <problem>".
class JsonReader {
  public:
    JsonReader(std::string file, const nlohmann::json& j, std::string path = "")
        : file_(std::move(file)), j_(j), path_(std::move(path)) {}

    [[noreturn]] void fail(const std::string& field, const std::string& problem) const;
    bool has(const std::string& key) const { return j_.is_object() && j_.contains(key); }
    float number(const std::string& key) const;
    float number(const std::string& key, float fallback) const;
    float positive(const std::string& key) const;
    float positive(const std::string& key, float fallback) const;
    int integer(const std::string& key) const;
    std::string text(const std::string& key) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    bool flag(const std::string& key, bool fallback) const;
    JsonReader object(const std::string& key) const;
    // An array member (empty when missing and not required).
    std::vector<JsonReader> array(const std::string& key, bool required) const;
    std::vector<float> numbers(const std::string& key, bool required) const;
    const nlohmann::json& json() const { return j_; }
    std::string field(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    const std::string& file() const { return file_; }

  private:
    const nlohmann::json& member(const std::string& key) const;
    std::string file_;
    const nlohmann::json& j_;
    std::string path_;
};

}  // namespace game
