#pragma once

namespace host {

// Base of the shared objects a scene hands to its components by type: configuration assets
// set in the scene and the records the framework injects. Field tables recognise a
// std::shared_ptr to an Asset subclass as an injectable field.
class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
    virtual ~Asset() = default;
};

}  // namespace host
