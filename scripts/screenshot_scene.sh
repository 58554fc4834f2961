# The scene of the README's pictures, shared by the Linux and the Windows screenshots: a
# 1024×576 gradient wallpaper, and the event file of a user with three reminders due today, one
# later in the year and one closed.

# screenshot_wallpaper FILE: the wallpaper, as a 24-bit BMP (needs ImageMagick).
screenshot_wallpaper() {
    convert -size 1024x576 gradient:'#3a6ea5-#0b2540' -type TrueColor "BMP3:$1"
}

# screenshot_events: the event file, with today's date in it.
screenshot_events() {
    local today
    today=$(date +%d.%m.%Y)
    printf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно\r\n'
    printf '%s\r\n' \
        ";;;0;\"Позвонить в банк\";$today;Да" \
        ";;;3;\"Продлить подписку на журнал и оплатить интернет\";$today;Да" \
        "15;;;2;\"Передать показания счётчиков\";$today;Да" \
        "8;3;;7;\"Международный женский день\";08.03.2027;Да" \
        ";;;0;\"Старое дело\";01.12.2026;Нет"
}

# screenshot_settings WALLPAPER OUTPUT FONT: the settings file; the box 620 pixels from the
# right edge and 60 from the top, on a light yellow background.
screenshot_settings() {
    printf '%s\r\n' '[Настройки]' "Имя файла=$1" "Имя шрифта=$3" 'Размер шрифта=12' \
        'Цвет фона=8454143' 'Текст отступ справа=620' 'Текст отступ сверху=60' \
        "Имя исправленной картинки=$2" 'Максимальная длинна строки=40'
}

# The part of the composed picture that holds the box, for ImageMagick's -crop.
screenshot_box_region=420x220+600+40
