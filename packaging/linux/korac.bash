# bash completion for korac: its commands, each command's options, and
# project files (*.krv), scenario sources and pictures where they fit.
_korac() {
  local cur prev words cword
  _init_completion || return

  local commands="new translate build check map paths lsp help"
  if [ "$cword" -eq 1 ]; then
    if [[ $cur == -* ]]; then
      mapfile -t COMPREPLY < <(compgen -W "--help --version" -- "$cur")
    else
      # A project file alone is built.
      mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
      _filedir krv
    fi
    return
  fi

  case $prev in
    --format)
      mapfile -t COMPREPLY < <(compgen -W "text json" -- "$cur")
      return
      ;;
    -o)
      _filedir '@(svg|png|dot)'
      return
      ;;
    --large-icon | --small-icon | --title-picture)
      _filedir bmp
      return
      ;;
    --output)
      _filedir prc
      return
      ;;
    --scenario-name | --author | --date | --palm-name | --creator-id | --from | --depth | \
      --disable | --error)
      return
      ;;
  esac

  local options="--help" files=""
  case ${words[1]} in
    new)
      options+=" --output --creator-id --scenario-name --author --date --palm-name"
      options+=" --large-icon --small-icon --title-picture --vertical --color16 --force"
      files="txt"
      ;;
    translate)
      options+=" --scenario-name --author --date --palm-name --large-icon --no-large-icon"
      options+=" --small-icon --title-picture --no-title-picture --vertical --color16"
      files="txt"
      ;;
    build)
      options+=" --standalone --overwrite --install"
      files="krv"
      ;;
    check)
      options+=" --format --werror --disable --error"
      files="@(krv|txt)"
      ;;
    map)
      options+=" -o --from --depth --full --overwrite"
      files="@(krv|txt)"
      ;;
    lsp)
      ;;
    help)
      [ "$cword" -eq 2 ] && mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
      return
      ;;
    *)
      return
      ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  else
    _filedir "$files"
  fi
} && complete -F _korac korac
