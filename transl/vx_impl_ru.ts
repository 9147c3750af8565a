<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AboutDialog</name>
    <message>
        <source>about_build_date_%1</source>
        <translation>Дата выпуска: %1</translation>
    </message>
    <message>
        <source>about_build_num_%1</source>
        <translation>Версия программы: %1</translation>
    </message>
    <message>
        <source>about_openapi_ver_%1</source>
        <translation>Версия открытого API: %1</translation>
    </message>
</context>
<context>
    <name>AboutDialogBase</name>
    <message>
        <source>about_caption</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>close_button</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>DetView</name>
    <message>
        <source>colourise_bases_action</source>
        <translation>Раскрасить нуклеотиды</translation>
    </message>
    <message>
        <source>colourise_bases_status_tip</source>
        <translation>Показывать каждый нуклеотид своим цветом</translation>
    </message>
    <message>
        <source>highlight_start_codons_action</source>
        <translation>Отмечать старт-кодоны</translation>
    </message>
    <message>
        <source>highlight_start_codons_status_tip</source>
        <translation>Отмечать старт-кодоны на строках трансляции, когда масштаб мельче уровня нуклеотидов</translation>
    </message>
    <message>
        <source>highlight_stop_codons_action</source>
        <translation>Отмечать стоп-кодоны</translation>
    </message>
    <message>
        <source>highlight_stop_codons_status_tip</source>
        <translation>Отмечать стоп-кодоны на строках трансляции, когда масштаб мельче уровня нуклеотидов</translation>
    </message>
</context>
<context>
    <name>GSequenceView</name>
    <message>
        <source>save_selection_empty_stretch_%1_%2</source>
        <translation>Нечего сохранять: участок %1..%2 пуст или выходит за пределы последовательности</translation>
    </message>
    <message>
        <source>save_selection_write_failed_%1</source>
        <translation>Не удалось записать файл %1</translation>
    </message>
    <message>
        <source>goto_next_feature_location_action</source>
        <translation>Следующая часть</translation>
    </message>
    <message>
        <source>goto_next_feature_location_status_tip</source>
        <translation>Перейти к следующей части выделенного элемента</translation>
    </message>
    <message>
        <source>goto_prev_feature_location_action</source>
        <translation>Предыдущая часть</translation>
    </message>
    <message>
        <source>goto_prev_feature_location_status_tip</source>
        <translation>Перейти к предыдущей части выделенного элемента</translation>
    </message>
    <message>
        <source>save_selection_action</source>
        <translation>Сохранить выделение в файл</translation>
    </message>
    <message>
        <source>save_selection_status_tip</source>
        <translation>Сохранить выделенный участок последовательности в файл FASTA</translation>
    </message>
    <message>
        <source>save_selection_and_open_in_new_window_action</source>
        <translation>Открыть в новом окне</translation>
    </message>
    <message>
        <source>save_selection_and_open_in_new_window_status_tip</source>
        <translation>Сохранить выделенный участок в файл FASTA и открыть его в новом окне</translation>
    </message>
    <message>
        <source>goto_menu</source>
        <translation>Перейти</translation>
    </message>
    <message>
        <source>copy_submenu</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>confirmation</source>
        <translation>Подтверждение</translation>
    </message>
    <message>
        <source>rewrite_file?</source>
        <translation>Файл уже существует. Перезаписать?</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Ошибка</translation>
    </message>
</context>
<context>
    <name>FeatureTableView</name>
    <message>
        <source>feature_column</source>
        <translation>Элемент</translation>
    </message>
    <message>
        <source>location_column</source>
        <translation>Положение</translation>
    </message>
</context>
<context>
    <name>GlobalActions</name>
    <message>
        <source>global_open_action</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>global_open_status_tip</source>
        <translation>Открыть файл последовательности</translation>
    </message>
    <message>
        <source>global_close_action</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>global_close_status_tip</source>
        <translation>Закрыть открытый файл</translation>
    </message>
    <message>
        <source>global_exit_action</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>global_exit_status_tip</source>
        <translation>Завершить работу программы</translation>
    </message>
    <message>
        <source>global_help_action</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>global_help_status_tip</source>
        <translation>Открыть руководство пользователя</translation>
    </message>
    <message>
        <source>global_about_action</source>
        <translation>&amp;О программе</translation>
    </message>
    <message>
        <source>global_about_status_tip</source>
        <translation>Сведения о программе и её версии</translation>
    </message>
</context>
<context>
    <name>GotoDialog</name>
    <message>
        <source>cancel_button</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>goto_button</source>
        <translation>Перейти</translation>
    </message>
    <message>
        <source>goto_caption</source>
        <translation>Переход к позиции</translation>
    </message>
    <message>
        <source>position_label</source>
        <translation>Позиция:</translation>
    </message>
    <message>
        <source>spinbox_wit</source>
        <translation>Номер позиции в последовательности, считая с 1, на которую нужно перейти</translation>
    </message>
</context>
<context>
    <name>MainMenus</name>
    <message>
        <source>main_menu_file</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>main_menu_edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>main_menu_view</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>main_menu_graph</source>
        <translation>&amp;Графики</translation>
    </message>
    <message>
        <source>main_menu_tools</source>
        <translation>&amp;Инструменты</translation>
    </message>
    <message>
        <source>main_menu_options</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <source>main_menu_help</source>
        <translation>&amp;Справка</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>status_bar_ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>selection_status_no_selection</source>
        <translation>Нет выделения</translation>
    </message>
    <message>
        <source>selection_status_feature_%1_%2</source>
        <translation>Выделен элемент: %1..%2</translation>
    </message>
    <message>
        <source>selection_status_feature_%1_%2_part_%3_%4</source>
        <translation>Выделен элемент: %1..%2 (часть %3 из %4)</translation>
    </message>
    <message>
        <source>selection_status_sequence_direct_%1_%2</source>
        <translation>Выделена последовательность: %1..%2, прямая цепь</translation>
    </message>
    <message>
        <source>selection_status_sequence_complement_%1_%2</source>
        <translation>Выделена последовательность: %1..%2, комплементарная цепь</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>can_not_find_manual_page_%1</source>
        <translation>Не найдена страница руководства: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>unable_to_open_a_web_browser.</source>
        <translation>Не удалось открыть веб-браузер.</translation>
    </message>
    <message>
        <source>file_open</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>file_not_found</source>
        <translation>Файл не найден</translation>
    </message>
    <message>
        <source>file_not_found : &quot;%1&quot;</source>
        <translation>Файл не найден: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>critical_error</source>
        <translation>Критическая ошибка</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>bad_file_format</source>
        <translation>Формат файла не поддерживается</translation>
    </message>
    <message>
        <source>invalid_or_corrupted_file</source>
        <translation>Не удалось определить формат файла; возможно, файл повреждён</translation>
    </message>
    <message>
        <source>file_%1_contains_protein_data</source>
        <translation>Файл %1 содержит только аминокислотную последовательность</translation>
    </message>
    <message>
        <source>file_%1_contains_binary_data</source>
        <translation>Файл %1 содержит данные вне нуклеотидного алфавита</translation>
    </message>
    <message>
        <source>load_file_reading_file_information</source>
        <translation>Чтение структуры файла...</translation>
    </message>
    <message>
        <source>wait_loading_file</source>
        <translation>Загрузка файла...</translation>
    </message>
    <message>
        <source>multidocument_parts_doc_name</source>
        <translation>Контиги</translation>
    </message>
</context>
<context>
    <name>ProteinTablesManager</name>
    <message>
        <source>Protein table</source>
        <translation>Генетический код</translation>
    </message>
</context>
<context>
    <name>SelectRegionDialog</name>
    <message>
        <source>close_button</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>complement_label</source>
        <translation>Комплементарная цепь</translation>
    </message>
    <message>
        <source>complement_wit</source>
        <translation>Выделить участок на комплементарной цепи</translation>
    </message>
    <message>
        <source>from_label</source>
        <translation>С:</translation>
    </message>
    <message>
        <source>from_wit</source>
        <translation>Первая позиция выделяемого участка, считая с 1</translation>
    </message>
    <message>
        <source>sel_region_caption</source>
        <translation>Выделение участка</translation>
    </message>
    <message>
        <source>select_button</source>
        <translation>Выделить</translation>
    </message>
    <message>
        <source>to_label</source>
        <translation>По:</translation>
    </message>
    <message>
        <source>to_wit</source>
        <translation>Последняя позиция выделяемого участка, считая с 1</translation>
    </message>
</context>
<context>
    <name>SelectionImpl</name>
    <message>
        <source>copy_nucls_action</source>
        <translation>Копировать нуклеотиды</translation>
    </message>
    <message>
        <source>copy_nucls_status_tip</source>
        <translation>Копировать выделенные нуклеотиды в буфер обмена</translation>
    </message>
    <message>
        <source>copy_rev_compl_nucls_acton</source>
        <translation>Копировать обратную нуклеотидную последовательность</translation>
    </message>
    <message>
        <source>copy_rev_compl_nucls_status_tip</source>
        <translation>Копировать выделенные нуклеотиды в обратном порядке в буфер обмена</translation>
    </message>
    <message>
        <source>copy_translation</source>
        <translation>Копировать трансляцию</translation>
    </message>
    <message>
        <source>copy_translation_status_tip</source>
        <translation>Копировать трансляцию выделенного участка в буфер обмена</translation>
    </message>
    <message>
        <source>copy_rev_compl_translation</source>
        <translation>Копировать обратную трансляцию</translation>
    </message>
    <message>
        <source>copy_rev_compl_translation_status_tip</source>
        <translation>Копировать трансляцию выделенного участка в обратном порядке в буфер обмена</translation>
    </message>
    <message>
        <source>copy_feature_nucls_action</source>
        <translation>Копировать нуклеотиды элемента</translation>
    </message>
    <message>
        <source>copy_feature_nucls_status_tip</source>
        <translation>Копировать нуклеотиды выделенного элемента в буфер обмена</translation>
    </message>
    <message>
        <source>copy_feature_translation_action</source>
        <translation>Копировать трансляцию элемента</translation>
    </message>
    <message>
        <source>copy_feature_translation_status_tip</source>
        <translation>Копировать трансляцию выделенного элемента в буфер обмена</translation>
    </message>
</context>
<context>
    <name>SliderBarBase</name>
    <message>
        <source>SliderBarBase</source>
        <translation>Масштаб</translation>
    </message>
</context>
<context>
    <name>StartupDialog</name>
    <message>
        <source>file_not_found</source>
        <translation>Файл не найден</translation>
    </message>
    <message>
        <source>file_not_found : &quot;%1&quot;</source>
        <translation>Файл не найден: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>file_open</source>
        <translation>Открыть файл</translation>
    </message>
</context>
<context>
    <name>StartupDialogBase</name>
    <message>
        <source>startup_dialog_caption</source>
        <translation>Начало работы</translation>
    </message>
    <message>
        <source>startup_dialog_tt</source>
        <translation>Выберите файл для работы</translation>
    </message>
    <message>
        <source>startup_dialog_wit</source>
        <translation>Здесь можно открыть один из недавно открывавшихся файлов или выбрать другой файл.</translation>
    </message>
    <message>
        <source>recent_files_column_name</source>
        <translation>Недавние файлы</translation>
    </message>
    <message>
        <source>startup_rflist_tt</source>
        <translation>Недавно открывавшиеся файлы</translation>
    </message>
    <message>
        <source>startup_rflist_wit</source>
        <translation>Список недавно открывавшихся файлов; последний открытый файл стоит первым.</translation>
    </message>
    <message>
        <source>never_show_cb</source>
        <translation>Больше не показывать</translation>
    </message>
    <message>
        <source>open_sel_btn</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>another_btn</source>
        <translation>&amp;Другой файл...</translation>
    </message>
    <message>
        <source>close_btn</source>
        <translation>&amp;Закрыть</translation>
    </message>
</context>
<context>
    <name>WorkspaceImpl</name>
    <message>
        <source>workspace_caption_%1_%2</source>
        <translation>Velmora - %1 (%2 п.н.)</translation>
    </message>
    <message>
        <source>save_changes_caption</source>
        <translation>Сохранение изменений</translation>
    </message>
    <message>
        <source>save_changes_in_document_%1_text</source>
        <translation>Сохранить изменения в документе %1?</translation>
    </message>
    <message>
        <source>save_changes_yes</source>
        <translation>&amp;Да</translation>
    </message>
    <message>
        <source>save_changes_no</source>
        <translation>&amp;Нет</translation>
    </message>
    <message>
        <source>save_changed_no_for_all</source>
        <translation>Нет для &amp;всех</translation>
    </message>
    <message>
        <source>save_changes_cancel_unload</source>
        <translation>&amp;Отмена</translation>
    </message>
</context>
<context>
    <name>MultiDocOpenDialogBase</name>
    <message>
        <source>multi_open_caption</source>
        <translation>Открытие файла из нескольких записей </translation>
    </message>
    <message>
        <source>file_label</source>
        <translation>Файл:</translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation>Ctrl+A</translation>
    </message>
    <message>
        <source>select_all_tt</source>
        <translation>Выделить все</translation>
    </message>
    <message>
        <source>select_all_wit</source>
        <translation>Выделяет все записи файла</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>invert_tt</source>
        <translation>Обратить выделение</translation>
    </message>
    <message>
        <source>invert_wit</source>
        <translation>Снимает выделение с выделенных записей и выделяет остальные</translation>
    </message>
    <message>
        <source>join_label</source>
        <translation>Объединить</translation>
    </message>
    <message>
        <source>join_box_tt</source>
        <translation>Объединить выбранные записи в одну последовательность</translation>
    </message>
    <message>
        <source>gap_label</source>
        <translation>Промежуток:</translation>
    </message>
    <message>
        <source>gap_spin_tt</source>
        <translation>Число неизвестных нуклеотидов между записями</translation>
    </message>
    <message>
        <source>gap_spin_wit</source>
        <translation>Между соседними объединяемыми записями вставляется столько неизвестных нуклеотидов (N)</translation>
    </message>
    <message>
        <source>contigs_col</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>size_col</source>
        <translation>Длина</translation>
    </message>
    <message>
        <source>contigs_list_wit</source>
        <translation>Записи файла в порядке следования</translation>
    </message>
    <message>
        <source>open_button</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>cancel_button</source>
        <translation>О&amp;тмена</translation>
    </message>
</context>
<context>
    <name>HighlightFeaturesDialogBase</name>
    <message>
        <source>highlight_features_dialog_caption</source>
        <translation>Отображение элементов</translation>
    </message>
    <message>
        <source>tooltip</source>
        <translation>Цвет, видимость и размещение элементов по ключам</translation>
    </message>
    <message>
        <source>wit</source>
        <translation>Щелчок по цвету открывает выбор цвета; щелчок по флажку показывает или скрывает элементы ключа либо помещает их на строки трансляции. Изменения применяются сразу.</translation>
    </message>
    <message>
        <source>pick_color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>name_column</source>
        <translation>Ключ</translation>
    </message>
    <message>
        <source>check_highlight</source>
        <translation>Показ</translation>
    </message>
    <message>
        <source>check_translation</source>
        <translation>На трансляции</translation>
    </message>
</context>
<context>
    <name>KeyboardMapper</name>
    <message>
        <source>keyboard_mapper_action</source>
        <translation>&amp;Клавиши команд...</translation>
    </message>
</context>
<context>
    <name>KeyboardMapperDialogBase</name>
    <message>
        <source>keyboard_mapper_caption</source>
        <translation>Назначение клавиш</translation>
    </message>
    <message>
        <source>show_commands_containing_label</source>
        <translation>Показать команды, содержащие:</translation>
    </message>
    <message>
        <source>command_name_edit_tt</source>
        <translation>Часть имени команды</translation>
    </message>
    <message>
        <source>command_name_edit_wit</source>
        <translation>В списке остаются только команды, в имени которых есть этот текст (без учёта регистра)</translation>
    </message>
    <message>
        <source>actions_list_tt</source>
        <translation>Команды</translation>
    </message>
    <message>
        <source>actions_list_wit</source>
        <translation>Команды, которым можно назначить клавиши</translation>
    </message>
    <message>
        <source>shortcuts_for_selected command_label</source>
        <translation>Клавиши выбранной команды:</translation>
    </message>
    <message>
        <source>remove_button</source>
        <translation>Убрать</translation>
    </message>
    <message>
        <source>press_shortcut_key_label</source>
        <translation>Нажмите новое сочетание клавиш:</translation>
    </message>
    <message>
        <source>press_shortcut_edit_tt</source>
        <translation>Нажмите сочетание клавиш с Shift, Ctrl или Alt</translation>
    </message>
    <message>
        <source>press_shortcut_edit_wit</source>
        <translation>Сюда записывается нажатое сочетание клавиш; клавиша без Shift, Ctrl или Alt не назначается</translation>
    </message>
    <message>
        <source>assign_button</source>
        <translation>Назначить</translation>
    </message>
    <message>
        <source>shortcut_currently_used_by_label</source>
        <translation>Это сочетание уже занято командами:</translation>
    </message>
    <message>
        <source>shortcut_currently_used_combo_tt</source>
        <translation>Команды с тем же сочетанием клавиш</translation>
    </message>
    <message>
        <source>shortcut_currently_used_combo_wit</source>
        <translation>Пока сочетание занято другой командой, назначить его нельзя</translation>
    </message>
    <message>
        <source>ok_button</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel_button</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>SelectFeatureKeysDialogBase</name>
    <message>
        <source>select_feature_keys_caption</source>
        <translation>Выбор ключей элементов</translation>
    </message>
    <message>
        <source>select_all_groups_tt</source>
        <translation>Выбрать все ключи (Ctrl+A)</translation>
    </message>
    <message>
        <source>select_all_groups_wit</source>
        <translation>Выделяет все ключи списка</translation>
    </message>
    <message>
        <source>invert_tt</source>
        <translation>Обратить выбор (Ctrl+I)</translation>
    </message>
    <message>
        <source>invert_wit</source>
        <translation>Выделенные ключи становятся невыделенными, и наоборот</translation>
    </message>
    <message>
        <source>group_list_wit</source>
        <translation>Ключи элементов; выделите один или несколько. Двойной щелчок или Enter подтверждает выбор.</translation>
    </message>
    <message>
        <source>ok_button</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel_button</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>help_button</source>
        <translation>Справка</translation>
    </message>
</context>
<context>
    <name>WorkspaceActions</name>
    <message>
        <source>create_new_feature_action</source>
        <translation>&amp;Создать элемент...</translation>
    </message>
    <message>
        <source>create_new_feature_status_tip</source>
        <translation>Создать новый элемент аннотации</translation>
    </message>
    <message>
        <source>select_region_action</source>
        <translation>&amp;Выделить участок...</translation>
    </message>
    <message>
        <source>select_region_status_tip</source>
        <translation>Выделить участок последовательности по его границам</translation>
    </message>
    <message>
        <source>goto_action</source>
        <translation>&amp;Перейти к позиции...</translation>
    </message>
    <message>
        <source>goto_status_tip</source>
        <translation>Показать последовательность с заданной позиции</translation>
    </message>
    <message>
        <source>find_action</source>
        <translation>&amp;Найти...</translation>
    </message>
    <message>
        <source>find_status_tip</source>
        <translation>Найти участок в последовательности или в её трансляции</translation>
    </message>
    <message>
        <source>highlight_properties_action</source>
        <translation>&amp;Отображение элементов...</translation>
    </message>
    <message>
        <source>highlight_properties_action_status_tip</source>
        <translation>Цвет, видимость и размещение элементов по ключам</translation>
    </message>
    <message>
        <source>selected_features_highlight_action_status_tip</source>
        <translation>Показать или скрыть элементы с ключом выбранного элемента</translation>
    </message>
    <message>
        <source>document_properties_action</source>
        <translation>Сво&amp;йства файла...</translation>
    </message>
    <message>
        <source>document_properties_status_tip</source>
        <translation>Сведения об открытом файле и составе последовательности</translation>
    </message>
    <message>
        <source>focus_pan_view_action</source>
        <translation>Перейти к &amp;обзору</translation>
    </message>
    <message>
        <source>focus_det_view_action</source>
        <translation>Перейти к &amp;подробному виду</translation>
    </message>
    <message>
        <source>focus_ftview_action</source>
        <translation>Перейти к &amp;таблице элементов</translation>
    </message>
    <message>
        <source>plugins_action</source>
        <translation>&amp;Модули...</translation>
    </message>
    <message>
        <source>plugins_status_tip</source>
        <translation>Подключение и отключение модулей анализа</translation>
    </message>
    <message>
        <source>load_features_action</source>
        <translation>&amp;Загрузить элементы...</translation>
    </message>
    <message>
        <source>load_features_status_tip</source>
        <translation>Загрузить элементы аннотации из файлов</translation>
    </message>
    <message>
        <source>selected_feature_highlight_do_off_%1</source>
        <translation>Скрыть элементы «%1»</translation>
    </message>
    <message>
        <source>selected_feature_highlight_do_on_%1</source>
        <translation>Показать элементы «%1»</translation>
    </message>
    <message>
        <source>warning_caption</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>no_features_found_in_ws</source>
        <translation>В открытых документах нет ни одного элемента</translation>
    </message>
    <message>
        <source>&lt;b&gt;File:&lt;/b&gt;			</source>
        <translation>&lt;b&gt;Файл:&lt;/b&gt;			</translation>
    </message>
    <message>
        <source>&lt;b&gt;File size:&lt;/b&gt;		</source>
        <translation>&lt;b&gt;Размер файла:&lt;/b&gt;		</translation>
    </message>
    <message>
        <source>&lt;b&gt;Last modified:&lt;/b&gt;		</source>
        <translation>&lt;b&gt;Изменён:&lt;/b&gt;		</translation>
    </message>
    <message>
        <source>
&lt;b&gt;Sequence length:&lt;/b&gt;	</source>
        <translation>
&lt;b&gt;Длина последовательности:&lt;/b&gt;	</translation>
    </message>
    <message>
        <source>&lt;b&gt;A's count:&lt;/b&gt;		</source>
        <translation>&lt;b&gt;Число A:&lt;/b&gt;		</translation>
    </message>
    <message>
        <source>&lt;b&gt;C's count:&lt;/b&gt;		</source>
        <translation>&lt;b&gt;Число C:&lt;/b&gt;		</translation>
    </message>
    <message>
        <source>&lt;b&gt;G's count:&lt;/b&gt;		</source>
        <translation>&lt;b&gt;Число G:&lt;/b&gt;		</translation>
    </message>
    <message>
        <source>&lt;b&gt;T's count:&lt;/b&gt;		</source>
        <translation>&lt;b&gt;Число T:&lt;/b&gt;		</translation>
    </message>
</context>
</TS>
