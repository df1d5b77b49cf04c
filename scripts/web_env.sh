# Sourced by the web build's scripts: the environment Debian's emscripten needs.
# Its optimiser passes load acorn from Debian's own folder of node modules, where a node from
# elsewhere does not look.
for dir in /usr/share/nodejs /usr/lib/nodejs; do
  case ":${NODE_PATH:-}:" in
    *":$dir:"*) ;;
    *) if [ -d "$dir" ]; then export NODE_PATH="${NODE_PATH:+$NODE_PATH:}$dir"; fi ;;
  esac
done
