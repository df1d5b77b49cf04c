// The engine's classes by name alone, for headers that only pass them by reference or pointer.
#pragma once

namespace engine {

class AnswerQueue;
class Component;
class Engine;
class GameObject;
class ImageBank;
class ImageDecoder;
class Random;
class SoundBank;
class World;

}  // namespace engine
