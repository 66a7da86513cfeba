/*
 * Runs a job's work and its completion notice, and guards the set of objects the job uses with a
 * mutex, so one thread can register while another asks.
 */
#include "Runtime/Qor_ThreadPoolJob.h"

#include "Runtime/Qor_ExecutionQueue.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_ThreadPool::Job::Job() = default;

Qor_ThreadPool::Job::Job(bool mustBeDeleted) : _mustBeDeleted(mustBeDeleted) {}

Qor_ThreadPool::Job::~Job() = default;

void Qor_ThreadPool::Job::registerObject(const Qor_Object* object) {
    Qor_MutexLocker locker(_registeredMutex);
    _registeredObjects.insert(object);
}

bool Qor_ThreadPool::Job::isObjectRegistered(const Qor_Object* object) const {
    Qor_MutexLocker locker(_registeredMutex);
    return _registeredObjects.count(object) != 0;
}

void Qor_ThreadPool::Job::doJob() {
    _running = true;
    run();
    // Cleared before the listeners are called, so a listener that asks isRuning() gets false for
    // this run.
    _running = false;
    _jobDoneListeners.emitListener(&JobDoneListner::onJobDone, this);
}

Qor_ThreadPool::Job* Qor_ThreadPool::Job::getNextJob() {
    // One load serves both the null test and the call, even if the owner changes in between.
    Qor_ExecutionQueue* queue = _owningQueue.load();
    return queue ? queue->popJobFromJob() : nullptr;
}

void Qor_ThreadPool::Job::addJobDoneListner(JobDoneListner* listener) {
    if (listener) _jobDoneListeners.addListener(listener);
}

void Qor_ThreadPool::Job::removeJobDoneListner(JobDoneListner* listener) {
    _jobDoneListeners.removeListener(listener);
}
