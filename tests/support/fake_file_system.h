// An in-memory file system for the unit tests of every layer: it records each call, holds
// files, directories and devices by the path it is handed, and fails the calls it is told to.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/file_system.h"

namespace briskelm::test {

class FakeFileSystem : public FileSystem {
public:
    enum class Op { open_existing, create, write, truncate, seek_to_end, close };

    struct Node {
        Text content;
        bool directory = false;
        bool read_only = false;  // a file that may not be written, a directory not created in
        DeviceInfo device;       // what device_info reports; a device keeps what it was sent
    };

    // The drive and the current directory that names are taken relative to.
    char drive = 'C';
    std::optional<Text> directory = Text("\\WORK");
    // Files, directories and devices by the path handed to the calls ("DOOR.SYS", "SUB/X").
    std::map<Text, Node> nodes;
    // Every call in order: "open_existing DOOR.SYS", "create DOOR.SYS", "write 32",
    // "truncate", "seek_to_end", "close", "device_info".
    std::vector<std::string> calls;
    // Bytes the disk (or a device) still takes; a write beyond them is short. Unset: no limit.
    std::optional<std::size_t> room;

    // The nth next call of op (1: the very next) fails with status. A failing write takes
    // nothing; a failing close still releases the handle.
    void fail(Op op, FileStatus status, int nth = 1) { faults_.push_back({op, nth, status}); }

    Node& add_file(const Text& path, const Text& content = {}) {
        Node node;
        node.content = content;
        return nodes[path] = node;
    }
    void add_directory(const Text& path, bool read_only = false) {
        Node node;
        node.directory = true;
        node.read_only = read_only;
        nodes[path] = node;
    }
    Node& add_device(const Text& path, bool console_output = false) {
        Node node;
        node.device = {true, console_output};
        return nodes[path] = node;
    }
    const Text& content(const Text& path) const { return nodes.at(path).content; }
    bool exists(const Text& path) const { return nodes.count(path) != 0; }
    std::size_t open_handles() const { return handles_.size(); }
    // Only the calls that hand bytes to the system or cut a file.
    std::vector<std::string> data_calls() const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.rfind("write", 0) == 0 || c == "truncate") out.push_back(c);
        }
        return out;
    }

    char current_drive() const override { return drive; }
    std::optional<Text> current_directory(char d) const override {
        if (d != drive) return std::nullopt;
        return directory;
    }

    OpenResult open_existing(char d, const Text& path) override {
        calls.push_back("open_existing " + path);
        if (auto fault = take_fault(Op::open_existing)) return {*fault, -1};
        if (d != drive) return {FileStatus::unavailable, -1};
        auto node = nodes.find(path);
        if (node == nodes.end()) {
            return {parent_exists(path) ? FileStatus::not_found : FileStatus::path_not_found, -1};
        }
        if (node->second.directory || node->second.read_only) {
            return {FileStatus::access_denied, -1};
        }
        return {FileStatus::ok, new_handle(path)};
    }

    OpenResult create(char d, const Text& path) override {
        calls.push_back("create " + path);
        if (auto fault = take_fault(Op::create)) return {*fault, -1};
        if (d != drive) return {FileStatus::unavailable, -1};
        if (!parent_exists(path)) return {FileStatus::path_not_found, -1};
        auto parent = nodes.find(parent_of(path));
        if (parent != nodes.end() && parent->second.read_only) {
            return {FileStatus::access_denied, -1};
        }
        auto node = nodes.find(path);
        if (node != nodes.end() && (node->second.directory || node->second.read_only)) {
            return {FileStatus::access_denied, -1};
        }
        if (node == nodes.end()) nodes[path];
        return {FileStatus::ok, new_handle(path)};
    }

    WriteResult write(FileHandle h, std::string_view bytes) override {
        calls.push_back("write " + std::to_string(bytes.size()));
        if (auto fault = take_fault(Op::write)) return {*fault, 0};
        Handle& handle = handles_.at(h);
        std::size_t n = bytes.size();
        if (room) {
            n = std::min(n, *room);
            *room -= n;
        }
        Text& content = nodes.at(handle.path).content;
        if (content.size() < handle.position) content.resize(handle.position);
        content.replace(handle.position, n, bytes.substr(0, n));
        handle.position += n;
        return {FileStatus::ok, n};
    }

    FileStatus truncate(FileHandle h) override {
        calls.push_back("truncate");
        if (auto fault = take_fault(Op::truncate)) return *fault;
        nodes.at(handles_.at(h).path).content.clear();
        return FileStatus::ok;
    }

    FileStatus seek_to_end(FileHandle h) override {
        calls.push_back("seek_to_end");
        if (auto fault = take_fault(Op::seek_to_end)) return *fault;
        Handle& handle = handles_.at(h);
        handle.position = nodes.at(handle.path).content.size();
        return FileStatus::ok;
    }

    FileStatus close(FileHandle h) override {
        calls.push_back("close");
        handles_.erase(h);
        if (auto fault = take_fault(Op::close)) return *fault;
        return FileStatus::ok;
    }

    DeviceInfo device_info(FileHandle h) override {
        calls.push_back("device_info");
        return nodes.at(handles_.at(h).path).device;
    }

private:
    struct Handle {
        Text path;
        std::size_t position = 0;
    };
    struct Fault {
        Op op;
        int countdown;
        FileStatus status;
    };

    static Text parent_of(const Text& path) {
        auto slash = path.rfind('/');
        return slash == Text::npos ? Text() : path.substr(0, slash);
    }
    bool parent_exists(const Text& path) const {
        Text parent = parent_of(path);
        if (parent.empty()) return true;
        auto node = nodes.find(parent);
        return node != nodes.end() && node->second.directory;
    }
    FileHandle new_handle(const Text& path) {
        handles_[next_handle_] = Handle{path};
        return next_handle_++;
    }
    std::optional<FileStatus> take_fault(Op op) {
        std::optional<FileStatus> hit;
        for (auto fault = faults_.begin(); fault != faults_.end();) {
            if (fault->op == op && --fault->countdown == 0) {
                if (!hit) hit = fault->status;
                fault = faults_.erase(fault);
            } else {
                ++fault;
            }
        }
        return hit;
    }

    std::map<FileHandle, Handle> handles_;
    FileHandle next_handle_ = 5;
    std::vector<Fault> faults_;
};

}  // namespace briskelm::test
