/*
 * Holds the service and instance ids given at construction; the two getters return copies by
 * value, so callers cannot change the stored ids.
 */
#include <utility>

#include "host_interface/runtime_types.hpp"

namespace vesk::com::runtime {

Service_handle_impl::Service_handle_impl(Service_id service_id, Instance_id instance_id)
    : service_id_(std::move(service_id)), instance_id_(std::move(instance_id)) {}

Service_handle_impl::~Service_handle_impl() = default;

Instance_id Service_handle_impl::get_instance_id() const { return instance_id_; }

Service_id Service_handle_impl::get_service_id() const { return service_id_; }

}  // namespace vesk::com::runtime
