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
    <name>CreateFeatureDialog</name>
    <message>
        <source>&lt;auto_group_name&gt;</source>
        <translation>&lt;автоматически&gt;</translation>
    </message>
    <message>
        <source>feature_properties_caption</source>
        <translation>Свойства аннотации</translation>
    </message>
    <message>
        <source>edit_feature_ok_button</source>
        <translation>&amp;Изменить</translation>
    </message>
    <message>
        <source>proposed_location_text</source>
        <translation>&lt;введите координаты&gt;</translation>
    </message>
    <message>
        <source>invalid_location_message_text</source>
        <translation>Неверные координаты.</translation>
    </message>
    <message>
        <source>location_out_of_range</source>
        <translation>Неверные координаты: участок выходит за пределы последовательности.</translation>
    </message>
    <message>
        <source>invalid_qualifiers_message_text</source>
        <translation>Свойства не удаётся прочитать.
Каждое свойство начинается с новой строки со знака «/»: /имя=значение; имя не может быть пустым и не содержит пробелов и кавычек.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>close_err_button</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>document_field_has_default_text</source>
        <translation>Не выбран документ.</translation>
    </message>
    <message>
        <source>document_field_is_empty_text</source>
        <translation>Не выбран документ.</translation>
    </message>
    <message>
        <source>selected_document_is_read_only_text</source>
        <translation>Выбранный документ нельзя изменять.
Выберите другой документ или введите имя нового.</translation>
    </message>
    <message>
        <source>group_field_is_empty_text</source>
        <translation>Не выбрано имя группы.</translation>
    </message>
    <message>
        <source>feature_key_field_is_empty_text</source>
        <translation>Не выбрано имя аннотации.</translation>
    </message>
    <message>
        <source>feature_key_is_too_long_text</source>
        <translation>Слишком длинное имя аннотации (не более 15 знаков).</translation>
    </message>
    <message>
        <source>feature_key_has_blanks_text</source>
        <translation>Имя аннотации должно быть одним словом, без пробелов.</translation>
    </message>
    <message>
        <source>type_new_document_name_here_text</source>
        <translation>&lt;введите имя нового документа&gt;</translation>
    </message>
</context>
<context>
    <name>CreateFeatureDialogBase</name>
    <message>
        <source>create_feature_caption</source>
        <translation>Создание аннотации</translation>
    </message>
    <message>
        <source>create_feature_wit</source>
        <translation>Создаёт одну аннотацию в выбранном документе и группе; координаты и свойства вводятся текстом.</translation>
    </message>
    <message>
        <source>feature_group</source>
        <translation>Аннотация</translation>
    </message>
    <message>
        <source>location_label</source>
        <translation>&amp;Координаты:</translation>
    </message>
    <message>
        <source>location_edit_tt</source>
        <translation>Координаты аннотации, например 10..200 или complement(join(1..50,80..120))</translation>
    </message>
    <message>
        <source>location_edit_wit</source>
        <translation>Участки вида начало..конец (с 1, включительно), через запятую, при необходимости внутри join(...); complement(...) помещает аннотацию на обратную цепь.</translation>
    </message>
    <message>
        <source>qualifier_group</source>
        <translation>Свойства</translation>
    </message>
    <message>
        <source>add_qualifier_label</source>
        <translation>Добавить &amp;свойство:</translation>
    </message>
    <message>
        <source>qualifier_combo_tt</source>
        <translation>Имя добавляемого свойства</translation>
    </message>
    <message>
        <source>qualifier_combo_wit</source>
        <translation>Выберите свойство и нажмите кнопку справа, чтобы добавить его заготовку в список.</translation>
    </message>
    <message>
        <source>add_qualifier_button_tt</source>
        <translation>Добавить свойство (Ctrl+Q)</translation>
    </message>
    <message>
        <source>add_qualifier_button_wit</source>
        <translation>Добавляет заготовку выбранного свойства в конец списка.</translation>
    </message>
    <message>
        <source>qualifiers_list_tt</source>
        <translation>Свойства аннотации, по одному в строке: /имя=значение</translation>
    </message>
    <message>
        <source>qualifiers_list_wit</source>
        <translation>Каждое свойство начинается с новой строки со знака «/». Строка без «/» продолжает значение предыдущего свойства.</translation>
    </message>
    <message>
        <source>group_group_label</source>
        <translation>Документ и группа</translation>
    </message>
    <message>
        <source>document_label</source>
        <translation>&amp;Документ:</translation>
    </message>
    <message>
        <source>doc_name_edit_tt</source>
        <translation>Имя документа или путь группы</translation>
    </message>
    <message>
        <source>doc_name_edit_wit</source>
        <translation>Выберите существующий документ или группу либо введите новое имя; вложенные группы разделяются знаком «/».</translation>
    </message>
    <message>
        <source>group_name_label</source>
        <translation>&amp;Группа:</translation>
    </message>
    <message>
        <source>key_label</source>
        <translation>&amp;Ключ:</translation>
    </message>
    <message>
        <source>key_combo_tt</source>
        <translation>Ключ (тип) аннотации</translation>
    </message>
    <message>
        <source>key_combo_wit</source>
        <translation>Выберите стандартный ключ аннотации из списка или введите свой (не длиннее 15 знаков).</translation>
    </message>
    <message>
        <source>highlight_label</source>
        <translation>&amp;Размещение:</translation>
    </message>
    <message>
        <source>highlight_sequence</source>
        <translation>На последовательности</translation>
    </message>
    <message>
        <source>highlight_translation</source>
        <translation>На трансляции</translation>
    </message>
    <message>
        <source>highlight_combo_tt</source>
        <translation>Где рисовать аннотации этого ключа</translation>
    </message>
    <message>
        <source>highlight_combo_wit</source>
        <translation>Аннотации ключа рисуются на строке последовательности или на строке её трансляции; выбор относится ко всем аннотациям этого ключа.</translation>
    </message>
    <message>
        <source>highlight_color_label</source>
        <translation>Цвет:</translation>
    </message>
    <message>
        <source>ACTGACTGACTGACTGACTGACTGACT</source>
        <translation>ACTGACTGACTGACTGACTGACTGACT</translation>
    </message>
    <message>
        <source>highlight_test_area_tt</source>
        <translation>Образец цвета</translation>
    </message>
    <message>
        <source>highlight_test_area_wit</source>
        <translation>Так будут выделены аннотации этого ключа.</translation>
    </message>
    <message>
        <source>highlight_button_tt</source>
        <translation>Выбрать цвет (Ctrl+H)</translation>
    </message>
    <message>
        <source>highlight_button_wit</source>
        <translation>Открывает выбор цвета для аннотаций этого ключа.</translation>
    </message>
    <message>
        <source>help_button</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>create_button</source>
        <translation>&amp;Создать</translation>
    </message>
    <message>
        <source>cancel_button</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CreateFeaturesDialog</name>
    <message>
        <source>auto_group_name</source>
        <translation>&lt;автоматически&gt;</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>close_err_button</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>document_field_has_default_text</source>
        <translation>Не выбран документ.</translation>
    </message>
    <message>
        <source>document_field_is_empty_text</source>
        <translation>Не выбран документ.</translation>
    </message>
    <message>
        <source>selected_document_is_read_only_text</source>
        <translation>Выбранный документ нельзя изменять.
Выберите другой документ или введите имя нового.</translation>
    </message>
    <message>
        <source>group_field_is_empty_text</source>
        <translation>Не выбрано имя группы.</translation>
    </message>
    <message>
        <source>feature_key_field_is_empty_text</source>
        <translation>Не выбрано имя аннотации.</translation>
    </message>
    <message>
        <source>feature_key_is_too_long_text</source>
        <translation>Слишком длинное имя аннотации (не более 15 знаков).</translation>
    </message>
    <message>
        <source>feature_key_has_blanks_text</source>
        <translation>Имя аннотации должно быть одним словом, без пробелов.</translation>
    </message>
    <message>
        <source>type_new_document_name_here_text</source>
        <translation>&lt;введите имя нового документа&gt;</translation>
    </message>
</context>
<context>
    <name>CreateFeaturesDialogBase</name>
    <message>
        <source>create_features_caption</source>
        <translation>Создание аннотаций</translation>
    </message>
    <message>
        <source>create_features_caption_wit</source>
        <translation>Создаёт найденные аннотации в выбранном документе и группе.</translation>
    </message>
    <message>
        <source>group_feature_label</source>
        <translation>Аннотации</translation>
    </message>
    <message>
        <source>group_group_label</source>
        <translation>Документ и группа</translation>
    </message>
    <message>
        <source>document_label</source>
        <translation>&amp;Документ:</translation>
    </message>
    <message>
        <source>doc_name_edit_tt</source>
        <translation>Имя документа или путь группы</translation>
    </message>
    <message>
        <source>doc_name_edit_wit</source>
        <translation>Выберите существующий документ или группу либо введите новое имя; вложенные группы разделяются знаком «/».</translation>
    </message>
    <message>
        <source>group_name_label</source>
        <translation>&amp;Группа:</translation>
    </message>
    <message>
        <source>key_label</source>
        <translation>&amp;Ключ:</translation>
    </message>
    <message>
        <source>key_combo_tt</source>
        <translation>Ключ (тип) аннотации</translation>
    </message>
    <message>
        <source>key_combo_wit</source>
        <translation>Выберите стандартный ключ аннотации из списка или введите свой (не длиннее 15 знаков).</translation>
    </message>
    <message>
        <source>highlight_label</source>
        <translation>&amp;Размещение:</translation>
    </message>
    <message>
        <source>highlight_sequence</source>
        <translation>На последовательности</translation>
    </message>
    <message>
        <source>highlight_translation</source>
        <translation>На трансляции</translation>
    </message>
    <message>
        <source>highlight_combo_tt</source>
        <translation>Где рисовать аннотации этого ключа</translation>
    </message>
    <message>
        <source>highlight_combo_wit</source>
        <translation>Аннотации ключа рисуются на строке последовательности или на строке её трансляции; выбор относится ко всем аннотациям этого ключа.</translation>
    </message>
    <message>
        <source>highlight_color_label</source>
        <translation>Цвет:</translation>
    </message>
    <message>
        <source>ACTGACTGACTGACTGACTGACTGACT</source>
        <translation>ACTGACTGACTGACTGACTGACTGACT</translation>
    </message>
    <message>
        <source>highlight_test_area_tt</source>
        <translation>Образец цвета</translation>
    </message>
    <message>
        <source>highlight_test_area_wit</source>
        <translation>Так будут выделены аннотации этого ключа.</translation>
    </message>
    <message>
        <source>highlight_button_tt</source>
        <translation>Выбрать цвет (Ctrl+H)</translation>
    </message>
    <message>
        <source>highlight_button_wit</source>
        <translation>Открывает выбор цвета для аннотаций этого ключа.</translation>
    </message>
    <message>
        <source>help_button</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>create_button</source>
        <translation>&amp;Создать</translation>
    </message>
    <message>
        <source>cancel_button</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>EditQualifiersDialog</name>
    <message>
        <source>default_qname</source>
        <translation>&lt;имя свойства&gt;</translation>
    </message>
    <message>
        <source>create_button</source>
        <translation>&amp;Создать</translation>
    </message>
    <message>
        <source>new_qualifier_caption</source>
        <translation>Создать новое свойство</translation>
    </message>
    <message>
        <source>invalid_qname_error_caption</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>invalid_qname_error_text</source>
        <translation>Недопустимое имя свойства.
Имя не может быть пустым и не содержит пробелов, кавычек и знаков «/» и «=».</translation>
    </message>
</context>
<context>
    <name>EditQualifiersDialogBase</name>
    <message>
        <source>edit_qualifier_caption</source>
        <translation>Свойства аннотации</translation>
    </message>
    <message>
        <source>qualifier_label</source>
        <translation>Свойство:</translation>
    </message>
    <message>
        <source>accept_button</source>
        <translation>&amp;Изменить</translation>
    </message>
    <message>
        <source>cancel_button</source>
        <translation>Отмена</translation>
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
        <source>saved_file_not_opened_%1</source>
        <translation>Файл %1 сохранён, но открыть его не удалось: для таких файлов не назначена программа.</translation>
    </message>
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
    <message>
        <source>unload_features_action</source>
        <translation>Выгрузить документ</translation>
    </message>
    <message>
        <source>unload_features_status_tip</source>
        <translation>Убрать документ с его элементами из рабочей области</translation>
    </message>
    <message>
        <source>rename_action</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>delete_action</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>ft_properties_action</source>
        <translation>Свойства...</translation>
    </message>
    <message>
        <source>ft_properties_status_tip</source>
        <translation>Свойства выбранной строки</translation>
    </message>
    <message>
        <source>add_column_action</source>
        <translation>Показать столбец</translation>
    </message>
    <message>
        <source>add_column_status_tip</source>
        <translation>Показать значения свойства в отдельном столбце</translation>
    </message>
    <message>
        <source>remove_column_action</source>
        <translation>Убрать столбец</translation>
    </message>
    <message>
        <source>remove_column_status_tip</source>
        <translation>Убрать столбец свойства из таблицы</translation>
    </message>
    <message>
        <source>copy_location_action</source>
        <translation>Копировать положение</translation>
    </message>
    <message>
        <source>copy_location_action_status_tip</source>
        <translation>Копировать положение элемента в буфер обмена</translation>
    </message>
    <message>
        <source>save_document_action</source>
        <translation>Сохранить документ</translation>
    </message>
    <message>
        <source>save_document_status_tip</source>
        <translation>Сохранить документ в файл GenBank</translation>
    </message>
    <message>
        <source>activate_current_helper_action</source>
        <translation>Показать выбранный элемент</translation>
    </message>
    <message>
        <source>new_group_action</source>
        <translation>Группу</translation>
    </message>
    <message>
        <source>new_qualifier_action</source>
        <translation>Свойство...</translation>
    </message>
    <message>
        <source>submenu_copy_sequence</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>submenu_new</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>add_column_%1_action</source>
        <translation>Показать столбец «%1»</translation>
    </message>
    <message>
        <source>remove_column_%1_action</source>
        <translation>Убрать столбец «%1»</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>button_ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>button_cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>document_%1_is_read_only_text</source>
        <translation>Документ %1 открыт только для чтения, его нельзя изменить.</translation>
    </message>
    <message>
        <source>key_is_empty_text</source>
        <translation>Имя элемента не может быть пустым.</translation>
    </message>
    <message>
        <source>key_is_too_long_text</source>
        <translation>Имя элемента длиннее 20 символов.</translation>
    </message>
    <message>
        <source>key_has_blanks_text</source>
        <translation>Имя элемента должно быть одним словом, без пробелов.</translation>
    </message>
    <message>
        <source>group_name_is_too_long_text</source>
        <translation>Имя группы длиннее 50 символов.</translation>
    </message>
    <message>
        <source>group_name_contains_slash_text</source>
        <translation>Имя группы не может содержать знак «/».</translation>
    </message>
    <message>
        <source>group_name_is_already_in_use_text</source>
        <translation>Группа с таким именем уже есть.</translation>
    </message>
    <message>
        <source>remove_nonempty_group_caption</source>
        <translation>Удаление группы</translation>
    </message>
    <message>
        <source>remove_nonempty_group_text</source>
        <translation>Группа не пуста. Удалить её вместе с содержимым?</translation>
    </message>
    <message>
        <source>remove_last_ref_caption</source>
        <translation>Удаление элемента</translation>
    </message>
    <message>
        <source>remove_last_ref_text</source>
        <translation>Элемент больше не входит ни в одну группу и будет удалён из документа. Продолжить?</translation>
    </message>
    <message>
        <source>document_props_caption</source>
        <translation>Свойства документа</translation>
    </message>
    <message>
        <source>document_file_unknown</source>
        <translation>неизвестен</translation>
    </message>
    <message>
        <source>document %1
 file %2
 features %3
 readonly %4</source>
        <translation>документ %1
 файл %2
 элементов %3
 только для чтения: %4</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>да</translation>
    </message>
    <message>
        <source>no</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>save_doc_error_doc_is_readonly_text</source>
        <translation>Документ открыт только для чтения и не может быть сохранён</translation>
    </message>
    <message>
        <source>save_doc_err_doc_is_not_dirty_text</source>
        <translation>Документ не изменён, сохранять нечего</translation>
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
        <source>position_out_of_range_%1_%2_%3</source>
        <translation>Позиции %1 в последовательности нет: введите число от %2 до %3.</translation>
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
        <source>load_warning</source>
        <translation>Предупреждение</translation>
    </message>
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
    <name>PluginLoader</name>
    <message>
        <source>plugin_%1_illegal_version_%2_vx_version_%3</source>
        <translation>Модуль %1: версия открытого API %2, а программе нужна версия %3. Модуль не загружен.</translation>
    </message>
    <message>
        <source>plugin_already_loaded_%1</source>
        <translation>Модуль %1 уже загружен.</translation>
    </message>
    <message>
        <source>plugin_could_not_be_loaded_%1_reason_%2</source>
        <translation>Не удалось загрузить модуль %1.
%2</translation>
    </message>
    <message>
        <source>plugin_load_ignore_once</source>
        <translation>Пропустить в этот раз</translation>
    </message>
    <message>
        <source>plugin_load_never_load</source>
        <translation>Больше не загружать</translation>
    </message>
    <message>
        <source>plugin_loading_error</source>
        <translation>Ошибка загрузки модуля</translation>
    </message>
    <message>
        <source>plugin_reason_died_loading</source>
        <translation>В прошлый раз Velmora аварийно завершилась, загружая этот модуль; в этот раз он пропущен.</translation>
    </message>
    <message>
        <source>plugin_reason_no_file</source>
        <translation>Файл не найден.</translation>
    </message>
    <message>
        <source>plugin_reason_no_instantiate</source>
        <translation>В библиотеке нет точки входа vxplugin_instantiate: это не модуль Velmora.</translation>
    </message>
    <message>
        <source>plugin_reason_not_loadable_%1</source>
        <translation>Файл не загружается как библиотека: %1</translation>
    </message>
    <message>
        <source>plugin_reason_set_up_failed</source>
        <translation>Модуль не смог подготовиться к работе: vxplugin_instantiate не вернула модуль.</translation>
    </message>
    <message>
        <source>plugin_reason_trial_signal_%1</source>
        <translation>Пробная загрузка в отдельном процессе завершилась аварийно (сигнал %1): файл повреждён или это не библиотека модуля.</translation>
    </message>
    <message>
        <source>plugin_reason_trial_status_%1</source>
        <translation>Пробная загрузка в отдельном процессе завершилась с кодом %1: файл повреждён или это не библиотека модуля.</translation>
    </message>
    <message>
        <source>plugin_reason_trial_timeout_%1</source>
        <translation>Пробная загрузка в отдельном процессе не закончилась за %1 с.</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестна</translation>
    </message>
</context>
<context>
    <name>qlx::ospelt::OspeltGraph</name>
    <message>
        <source>Can&apos;t locate Ospelt home directory</source>
        <translation>Не найдена рабочая папка модуля Ospelt</translation>
    </message>
    <message>
        <source>Search Ospelt home directory (with file %2)</source>
        <translation>Выбрать рабочую папку модуля Ospelt (с файлом %2)?</translation>
    </message>
</context>
<context>
    <name>qlx::pennant::PennantDialog</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Feature key is empty!</source>
        <translation>Не выбрано имя аннотации.</translation>
    </message>
    <message>
        <source>Feature key is too long!</source>
        <translation>Слишком длинное имя аннотации (не более 15 знаков).</translation>
    </message>
    <message>
        <source>Feature key must be one word, without blanks!</source>
        <translation>Имя аннотации должно быть одним словом, без пробелов.</translation>
    </message>
</context>
<context>
    <name>qlx::util::PluginHome</name>
    <message>
        <source>Can&apos;t locate %1 home directory</source>
        <translation>Не найдена рабочая папка модуля %1</translation>
    </message>
    <message>
        <source>Search %1 home directory</source>
        <translation>Выбрать рабочую папку модуля %1?</translation>
    </message>
    <message>
        <source>The engine program %1 is not in the folder %2.</source>
        <translation>Программа %1 не найдена в папке %2.</translation>
    </message>
    <message>
        <source>The engine program %1 in the folder %2 is not executable.</source>
        <translation>Программу %1 в папке %2 нельзя запустить: у файла нет права на выполнение.</translation>
    </message>
    <message>
        <source>The configuration file %1 is not in the folder %2.</source>
        <translation>Файл настроек %1 не найден в папке %2.</translation>
    </message>
    <message>
        <source>The configuration file %1 in the folder %2 cannot be read.</source>
        <translation>Файл настроек %1 в папке %2 недоступен для чтения.</translation>
    </message>
</context>
<context>
    <name>qlx::util::ErrorTable</name>
    <message>
        <source>%1, line %2: </source>
        <translation>%1, строка %2: </translation>
    </message>
    <message>
        <source>the threshold &quot;%1&quot; is not a number.</source>
        <translation>порог &quot;%1&quot; не является числом.</translation>
    </message>
    <message>
        <source>the FN rate &quot;%1&quot; is not a number of 0 or more.</source>
        <translation>доля пропусков (FN) &quot;%1&quot; не является числом не меньше 0.</translation>
    </message>
    <message>
        <source>the FP rate &quot;%1&quot; is not a number of 0 or more.</source>
        <translation>доля ложных срабатываний (FP) &quot;%1&quot; не является числом не меньше 0.</translation>
    </message>
    <message>
        <source>the row has %1 fields where the table&apos;s other rows have %2.</source>
        <translation>полей в строке: %1, а в остальных строках таблицы: %2.</translation>
    </message>
</context>
<context>
    <name>PluginManagementDialog</name>
    <message>
        <source>plugin_desc</source>
        <translation>Описание:</translation>
    </message>
    <message>
        <source>plugin_info_button_ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>plugin_info_caption</source>
        <translation>О модуле</translation>
    </message>
    <message>
        <source>plugin_name</source>
        <translation>Название:</translation>
    </message>
    <message>
        <source>plugin_version</source>
        <translation>Версия:</translation>
    </message>
</context>
<context>
    <name>PluginManagementDialogBase</name>
    <message>
        <source>add_new_button</source>
        <translation>&amp;Добавить...</translation>
    </message>
    <message>
        <source>help_button</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>ok_button</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>plug_info_button</source>
        <translation>&amp;Сведения</translation>
    </message>
    <message>
        <source>plug_list_wit</source>
        <translation>Модули, загруженные в открытый файл, в порядке загрузки. Добавленный модуль загружается сразу и будет загружаться при открытии следующих файлов; удалённый модуль выгружается и больше не загружается.</translation>
    </message>
    <message>
        <source>plugin_dial_caption</source>
        <translation>Модули</translation>
    </message>
    <message>
        <source>remove_button</source>
        <translation>&amp;Удалить</translation>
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
        <source>position_out_of_range_%1_%2_%3</source>
        <translation>Позиции %1 в последовательности нет: введите число от %2 до %3.</translation>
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
    <message>
        <source>save_changes_cancel_close</source>
        <translation>&amp;Отмена</translation>
    </message>
</context>
<context>
    <name>MultiDocOpenDialogBase</name>
    <message>
        <source>(%1 contigs found)</source>
        <translation>(найдено записей: %1)</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестна</translation>
    </message>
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
    <message>
        <source>error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Genbank files (*.gb);;Genbank files (*.gbk)</source>
        <translation>Файлы GenBank (*.gb);;Файлы GenBank (*.gbk)</translation>
    </message>
    <message>
        <source>save_file_caption</source>
        <translation>Сохранение файла</translation>
    </message>
    <message>
        <source>file_exists_%1_
_overwrite?</source>
        <translation>Файл %1 уже существует.
Заменить его?</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>&amp;Да</translation>
    </message>
    <message>
        <source>no</source>
        <translation>&amp;Нет</translation>
    </message>
    <message>
        <source>feature_save_error_text</source>
        <translation>Не удалось сохранить признаки в файл. Документ остался несохранённым.</translation>
    </message>
    <message>
        <source>file_%1_is_open_in_workspace_text</source>
        <translation>Файл %1 открыт в рабочей области: из него прочитаны её документы, и запись поверх него уничтожила бы их. Выберите другое имя.</translation>
    </message>
    <message>
        <source>features_saved_caption</source>
        <translation>Признаки сохранены</translation>
    </message>
    <message>
        <source>features_saved_text_file_%1</source>
        <translation>Признаки сохранены в файл %1</translation>
    </message>
    <message>
        <source>load_features_caption</source>
        <translation>Загрузка признаков из файлов</translation>
    </message>
    <message>
        <source>invalid_feature_source_type_filename_%1</source>
        <translation>Файл %1 не является файлом признаков известного типа</translation>
    </message>
    <message>
        <source>can&apos;t_load_features_file_%1</source>
        <translation>Не удалось загрузить признаки из файла %1</translation>
    </message>
    <message>
        <source>features_from_document_%1_already_loaded</source>
        <translation>Признаки документа %1 уже загружены</translation>
    </message>
    <message>
        <source>features_mapping_from_file_%1_error</source>
        <translation>Длина последовательности в файле %1 не совпадает ни с последовательностью рабочей области, ни с одной из её частей</translation>
    </message>
    <message>
        <source>reading_fasta_features_text %1 of %2</source>
        <translation>Чтение фрагментов FASTA: %1 из %2</translation>
    </message>
    <message>
        <source>error_reading_file_%1</source>
        <translation>Ошибка чтения файла %1</translation>
    </message>
    <message>
        <source>dmx_sequence_size_mismatch_file_%1</source>
        <translation>Длины последовательностей в файле %1 не совпадают с длиной последовательности рабочей области</translation>
    </message>
</context>
<context>
    <name>DNAUtils</name>
    <message>
        <source>All supported formats</source>
        <translation>Все поддерживаемые форматы</translation>
    </message>
    <message>
        <source>ABIF files</source>
        <translation>Файлы ABIF</translation>
    </message>
    <message>
        <source>Raw sequence files</source>
        <translation>Файлы простой последовательности</translation>
    </message>
    <message>
        <source>DMX files</source>
        <translation>Файлы DMX</translation>
    </message>
    <message>
        <source>EMBL files</source>
        <translation>Файлы EMBL</translation>
    </message>
    <message>
        <source>Fasta files</source>
        <translation>Файлы FASTA</translation>
    </message>
    <message>
        <source>GenBank files</source>
        <translation>Файлы GenBank</translation>
    </message>
    <message>
        <source>Standard chromatogramm files</source>
        <translation>Стандартные файлы хроматограмм</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Все файлы</translation>
    </message>
    <message>
        <source>File not found %1!</source>
        <translation>Файл не найден: %1!</translation>
    </message>
    <message>
        <source>Can't read from file %1!</source>
        <translation>Не удаётся прочитать файл %1!</translation>
    </message>
    <message>
        <source>File type not supported %1!</source>
        <translation>Тип файла не поддерживается: %1!</translation>
    </message>
    <message>
        <source>File %1 is empty!</source>
        <translation>Файл %1 пуст!</translation>
    </message>
    <message>
        <source>%1 is not a regular file!</source>
        <translation>%1 не является обычным файлом!</translation>
    </message>
    <message>
        <source>Illegal gap size %1</source>
        <translation>Недопустимая длина промежутка: %1</translation>
    </message>
    <message>
        <source>Joined sequence is too long: %1 bases</source>
        <translation>Объединённая последовательность слишком длинна: %1 оснований</translation>
    </message>
    <message>
        <source>Inconsistent sequence types detected</source>
        <translation>Обнаружены последовательности разных типов</translation>
    </message>
    <message>
        <source>Operation interrupted by the user.</source>
        <translation>Операция прервана пользователем.</translation>
    </message>
    <message>
        <source>Can't parse file content %1!</source>
        <translation>Не удаётся разобрать содержимое файла %1!</translation>
    </message>
    <message>
        <source>Record %1 does not fit into the joined sequence</source>
        <translation>Запись %1 не помещается в объединённую последовательность</translation>
    </message>
    <message>
        <source>File %1 is compressed with gzip: unpack it first (for example with gunzip), then open the unpacked file!</source>
        <translation>Файл %1 сжат программой gzip: сначала распакуйте его (например, командой gunzip), затем откройте распакованный файл!</translation>
    </message>
    <message>
        <source>File %1 holds a zero byte at offset %2, which no sequence file holds: it is damaged there or is no sequence file!</source>
        <translation>В файле %1 по смещению %2 стоит нулевой байт, которого не бывает в файлах последовательностей: файл в этом месте повреждён или не является файлом последовательности!</translation>
    </message>
    <message>
        <source>%1 zero bytes after the last record of %2 were left out.</source>
        <translation>Нулевые байты после последней записи файла %2 (%1 шт.) пропущены.</translation>
    </message>
</context>
<context>
    <name>DNADocument</name>
    <message>
        <source>Couldn't open file for reading: %1!</source>
        <translation>Не удаётся открыть файл для чтения: %1!</translation>
    </message>
    <message>
        <source>Couldn't open file for writing: %1!</source>
        <translation>Не удаётся открыть файл для записи: %1!</translation>
    </message>
    <message>
        <source>Error while reading from file %1!</source>
        <translation>Ошибка при чтении файла %1!</translation>
    </message>
    <message>
        <source>Error while writing file: %1!</source>
        <translation>Ошибка при записи файла: %1!</translation>
    </message>
    <message>
        <source>Can&apos;t save feature %1 at %2: %3</source>
        <translation>Нельзя сохранить признак %1 в %2: %3</translation>
    </message>
    <message>
        <source>a feature key is one word, without blanks.</source>
        <translation>ключ признака — одно слово, без пробелов.</translation>
    </message>
    <message>
        <source>its key holds a character that no file can hold.</source>
        <translation>его ключ содержит символ, который нельзя записать в файл.</translation>
    </message>
    <message>
        <source>qualifier %1 holds a character that no file can hold.</source>
        <translation>квалификатор %1 содержит символ, который нельзя записать в файл.</translation>
    </message>
    <message>
        <source>Can't save one record over the multi-record file %1!</source>
        <translation>Нельзя сохранить одну запись поверх файла из нескольких записей %1!</translation>
    </message>
    <message>
        <source>Invalid feature table header: %1!</source>
        <translation>Неверный заголовок таблицы признаков: %1!</translation>
    </message>
    <message>
        <source>Corrupted file: %1!</source>
        <translation>Файл повреждён: %1!</translation>
    </message>
    <message>
        <source>File %1 seems cut short (%2): LOCUS gives %3 bases, %4 were read; %5 features lie past the end.</source>
        <translation>Файл %1, похоже, обрезан (%2): в строке LOCUS указано оснований: %3, прочитано: %4; признаков за концом последовательности: %5.</translation>
    </message>
    <message>
        <source>no ORIGIN line</source>
        <translation>нет строки ORIGIN</translation>
    </message>
    <message>
        <source>no closing &quot;//&quot; line</source>
        <translation>нет завершающей строки &quot;//&quot;</translation>
    </message>
    <message>
        <source>the sequence ends early</source>
        <translation>последовательность обрывается</translation>
    </message>
    <message>
        <source>File %1 seems cut short (%2): the ID line gives %3 bases, %4 were read; %5 features lie past the end.</source>
        <translation>Файл %1, похоже, обрезан (%2): в строке ID указано оснований: %3, прочитано: %4; признаков за концом последовательности: %5.</translation>
    </message>
    <message>
        <source>no SQ line</source>
        <translation>нет строки SQ</translation>
    </message>
    <message>
        <source>File %1 seems cut short: it ends inside the %2 line that starts its last record.</source>
        <translation>Файл %1, похоже, обрезан: он кончается внутри строки %2, с которой начинается его последняя запись.</translation>
    </message>
    <message>
        <source>Saving in this format is not supported</source>
        <translation>Сохранение в этом формате не поддерживается</translation>
    </message>
</context>
<context>
    <name>DmxDocument</name>
    <message>
        <source>All matches</source>
        <translation>Все совпадения</translation>
    </message>
</context>
<context>
    <name>FeaturedDocument</name>
    <message>
        <source>Couldn't open file for reading: %1!</source>
        <translation>Не удаётся открыть файл для чтения: %1!</translation>
    </message>
    <message>
        <source>%1 features refer to other entries and cannot be shown; they are kept and saved as read.</source>
        <translation>Признаков, ссылающихся на другие записи и потому не показанных: %1; они сохранены и будут записаны без изменений.</translation>
    </message>
    <message>
        <source>Operation aborted by user</source>
        <translation>Операция прервана пользователем</translation>
    </message>
</context>
<context>
    <name>LogDialogBase</name>
    <message>
        <source>Log</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>WaitDialogBase</name>
    <message>
        <source>Please wait...</source>
        <translation>Подождите...</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Please wait...&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Подождите...&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>FindDialogBase</name>
    <message>
        <source>find_dialog_caption</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>find_dialog_wit</source>
        <translation>Поиск строки в последовательности или в её трансляциях: следующее совпадение или все сразу, точно или с ошибками.</translation>
    </message>
    <message>
        <source>find_label</source>
        <translation>&amp;Найти:</translation>
    </message>
    <message>
        <source>search_edit_wit</source>
        <translation>Строка поиска. В нуклеотидах допустимы буквы A, C, G, T и коды неоднозначности R, Y, M, K, S, W, H, B, V, D, N; в трансляциях — любые буквы аминокислот, X совпадает с любой.</translation>
    </message>
    <message>
        <source>find_in_group</source>
        <translation>Искать в</translation>
    </message>
    <message>
        <source>find_in_seq_label</source>
        <translation>&amp;последовательности</translation>
    </message>
    <message>
        <source>find_in_seq_wit</source>
        <translation>Искать в нуклеотидной последовательности.</translation>
    </message>
    <message>
        <source>find_in_transl_label</source>
        <translation>&amp;трансляциях</translation>
    </message>
    <message>
        <source>find_in_transl_wit</source>
        <translation>Искать в трансляциях последовательности во всех трёх рамках считывания.</translation>
    </message>
    <message>
        <source>strand_group</source>
        <translation>Цепь</translation>
    </message>
    <message>
        <source>strand_direct_label</source>
        <translation>пр&amp;ямая</translation>
    </message>
    <message>
        <source>strand_direct_wit</source>
        <translation>Искать на прямой цепи.</translation>
    </message>
    <message>
        <source>strand_complement_label</source>
        <translation>&amp;комплементарная</translation>
    </message>
    <message>
        <source>strand_complement_wit</source>
        <translation>Искать на комплементарной цепи: строка поиска читается как обратно-комплементарная, коды неоднозначности заменяются комплементарными кодами.</translation>
    </message>
    <message>
        <source>direction_group</source>
        <translation>Направление</translation>
    </message>
    <message>
        <source>forward_label</source>
        <translation>в&amp;перёд</translation>
    </message>
    <message>
        <source>forward_wit</source>
        <translation>«Найти далее» ищет следующее совпадение по направлению к концу последовательности.</translation>
    </message>
    <message>
        <source>backward_label</source>
        <translation>н&amp;азад</translation>
    </message>
    <message>
        <source>backward_wit</source>
        <translation>«Найти далее» ищет следующее совпадение по направлению к началу последовательности.</translation>
    </message>
    <message>
        <source>algorithm_group</source>
        <translation>Точность</translation>
    </message>
    <message>
        <source>match_label</source>
        <translation>С&amp;овпадение:</translation>
    </message>
    <message>
        <source>match_wit</source>
        <translation>Доля совпадающих букв в процентах; 100% — точное совпадение. Стрелки меняют значение на одну букву строки поиска.</translation>
    </message>
    <message>
        <source>mismatches_only</source>
        <translation>только &amp;замены</translation>
    </message>
    <message>
        <source>mismatches_tt</source>
        <translation>Допускаются только несовпадающие буквы</translation>
    </message>
    <message>
        <source>mismatches_wit</source>
        <translation>Совпадение той же длины, что и строка поиска, в котором часть букв может не совпадать.</translation>
    </message>
    <message>
        <source>insertions_deletions</source>
        <translation>вставки и &amp;удаления</translation>
    </message>
    <message>
        <source>insertions_deletions_tt</source>
        <translation>Допускаются замены, вставки и удаления букв</translation>
    </message>
    <message>
        <source>insertions_deletions_wit</source>
        <translation>Совпадение может быть короче или длиннее строки поиска: допускаются замены, вставки и удаления букв.</translation>
    </message>
    <message>
        <source>find_next_button</source>
        <translation>Найти &amp;далее</translation>
    </message>
    <message>
        <source>find_next_wit</source>
        <translation>Найти следующее совпадение от текущей позиции в выбранном направлении.</translation>
    </message>
    <message>
        <source>find_all_button</source>
        <translation>Найти &amp;все</translation>
    </message>
    <message>
        <source>find_all_wit</source>
        <translation>Найти все совпадения во всей последовательности.</translation>
    </message>
    <message>
        <source>hide_button</source>
        <translation>С&amp;крыть</translation>
    </message>
    <message>
        <source>hide_button_wit</source>
        <translation>Скрыть окно поиска. Начатый поиск продолжается.</translation>
    </message>
    <message>
        <source>help_button</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>help_button_wit</source>
        <translation>Открыть страницу руководства об окне поиска.</translation>
    </message>
    <message>
        <source>save_as_features_button</source>
        <translation>Создать &amp;аннотации...</translation>
    </message>
    <message>
        <source>save_as_features_tt</source>
        <translation>Создать аннотации из найденных совпадений</translation>
    </message>
    <message>
        <source>save_as_features_wit</source>
        <translation>Создать по аннотации на каждое совпадение списка через диалог создания аннотаций.</translation>
    </message>
    <message>
        <source>clear_list_button</source>
        <translation>&amp;Очистить список</translation>
    </message>
    <message>
        <source>matches_area_wit</source>
        <translation>Найденные совпадения: первая и последняя позиция, «C» — на комплементарной цепи. Выберите совпадение, чтобы выделить его в последовательности.</translation>
    </message>
    <message>
        <source>x</source>
        <translation>…</translation>
    </message>
</context>
<context>
    <name>FindDialog</name>
    <message>
        <source>stop_find_button</source>
        <translation>&amp;Остановить</translation>
    </message>
    <message>
        <source>stop_find_button_wit</source>
        <translation>Остановить поиск. Уже найденные совпадения остаются в списке.</translation>
    </message>
    <message>
        <source>find_all_button</source>
        <translation>Найти &amp;все</translation>
    </message>
    <message>
        <source>find_all_button_wit</source>
        <translation>Найти все совпадения во всей последовательности.</translation>
    </message>
    <message>
        <source>time_left ??:??:??</source>
        <translation>Осталось ??:??:??</translation>
    </message>
    <message>
        <source>time_left_%1:%2:%3_pos_%4_of_%5</source>
        <translation>Осталось %1:%2:%3, позиция %4 из %5</translation>
    </message>
    <message>
        <source>position_%1_of_%2</source>
        <translation>Позиция %1 из %2</translation>
    </message>
    <message>
        <source>find_result_from_%1_to_%2_complement_C</source>
        <translation>%1..%2</translation>
    </message>
    <message>
        <source>%1_items_found.</source>
        <translation>Найдено совпадений: %1.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>ivalid_search_string</source>
        <translation>Неверная строка поиска. В нуклеотидах допустимы только буквы A, C, G, T, R, Y, M, K, S, W, H, B, V, D и N.</translation>
    </message>
    <message>
        <source>no_sequence_to_search_text</source>
        <translation>В рабочей области нет последовательности, в которой можно искать.</translation>
    </message>
    <message>
        <source>find_again_caption</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>string_not_found %1
continue_from_the_begining_of_sequence?</source>
        <translation>Строка %1 не найдена.
Продолжить поиск с начала последовательности?</translation>
    </message>
    <message>
        <source>string_not_found %1
continue_from_the_end_of_sequence?</source>
        <translation>Строка %1 не найдена.
Продолжить поиск с конца последовательности?</translation>
    </message>
    <message>
        <source>no_matches_caption</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>no_matches_text</source>
        <translation>Совпадений не найдено.</translation>
    </message>
    <message>
        <source>clear_results_confirmation_caption</source>
        <translation>Аннотации созданы</translation>
    </message>
    <message>
        <source>clear_results_confirmation_text</source>
        <translation>Аннотации созданы. Очистить список найденных совпадений?</translation>
    </message>
    <message>
        <source>clear_results_yes</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>clear_results_no</source>
        <translation>Оставить</translation>
    </message>
    <message>
        <source>many_features_caption</source>
        <translation>Создание аннотаций</translation>
    </message>
    <message>
        <source>create_%1_features_question</source>
        <translation>Будет создано %1 аннотаций. Это займёт много времени и памяти. Продолжить?</translation>
    </message>
</context>
<context>
    <name>BuiltInGraphsFactory</name>
    <message>
        <source>GC Content</source>
        <translation>Содержание GC</translation>
    </message>
    <message>
        <source>AG Content</source>
        <translation>Содержание AG</translation>
    </message>
    <message>
        <source>AT Deviation (A-T)/(A+T)</source>
        <translation>Отклонение AT (A-T)/(A+T)</translation>
    </message>
    <message>
        <source>GC Deviation (G-C)/(G+C)</source>
        <translation>Отклонение GC (G-C)/(G+C)</translation>
    </message>
    <message>
        <source>Dinucleotide Relative Abundance</source>
        <translation>Относительная частота динуклеотида</translation>
    </message>
    <message>
        <source>Karlin Signature Difference</source>
        <translation>Отличие сигнатуры Карлина</translation>
    </message>
    <message>
        <source>Density of Features</source>
        <translation>Плотность элементов</translation>
    </message>
</context>
<context>
    <name>GA_DensityOfFeatures</name>
    <message>
        <source>_features_suffix</source>
        <translation> эл.</translation>
    </message>
    <message>
        <source>unable_to_create_chart_caption</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>no_features_loaded_text</source>
        <translation>Не найдено ни одного элемента: график плотности строить не по чему</translation>
    </message>
    <message>
        <source>select_feature_keys_action</source>
        <translation>Выбрать ключи элементов...</translation>
    </message>
</context>
<context>
    <name>GraphRangeWidgetBase</name>
    <message>
        <source>graphRangeBG</source>
        <translation>Аннотировать диапазоны графика</translation>
    </message>
    <message>
        <source>range_group_label</source>
        <translation>Участок и диапазон значений</translation>
    </message>
    <message>
        <source>whole_sequence_label</source>
        <translation>Вся последовательность</translation>
    </message>
    <message>
        <source>max_tt</source>
        <translation>Наибольшее значение графика, включаемое в аннотацию</translation>
    </message>
    <message>
        <source>max_wit</source>
        <translation>Наибольшее значение графика, включаемое в аннотацию</translation>
    </message>
    <message>
        <source>min_label</source>
        <translation>мин. значение:</translation>
    </message>
    <message>
        <source>min_tt</source>
        <translation>Наименьшее значение графика, включаемое в аннотацию</translation>
    </message>
    <message>
        <source>min_wit</source>
        <translation>Наименьшее значение графика, включаемое в аннотацию</translation>
    </message>
    <message>
        <source>max_label</source>
        <translation>макс. значение:</translation>
    </message>
    <message>
        <source>visible_sequence_label</source>
        <translation>Видимый участок</translation>
    </message>
    <message>
        <source>selection_label</source>
        <translation>Выделенный участок</translation>
    </message>
</context>
<context>
    <name>Chart</name>
    <message>
        <source>error_gcp_caption</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>error_gcp_no_selection_text</source>
        <translation>Ничего не выделено</translation>
    </message>
    <message>
        <source>error_gcp_range_text</source>
        <translation>Неверный диапазон значений</translation>
    </message>
    <message>
        <source>gcp_question_caption</source>
        <translation>Подтверждение</translation>
    </message>
    <message>
        <source>gcp_many_windows_%1_text</source>
        <translation>Будет вычислено окон: %1. Это может занять много времени. Продолжить?</translation>
    </message>
    <message>
        <source>gcp_many_features_%1_text</source>
        <translation>Будет создано элементов: %1. Продолжить?</translation>
    </message>
    <message>
        <source>gcp_progress_text</source>
        <translation>Вычисление графика...</translation>
    </message>
    <message>
        <source>chart_title_window_size_%1_window_step_%2</source>
        <translation>Размер окна усреднения: %1. Шаг окна: %2.</translation>
    </message>
    <message>
        <source>zoom_in_to_selection_action</source>
        <translation>Увеличить выделенное</translation>
    </message>
    <message>
        <source>zoom_in_to_selection_status_tip</source>
        <translation>Показать выделенный участок на всю ширину</translation>
    </message>
    <message>
        <source>set_graph_colors_action</source>
        <translation>Цвета...</translation>
    </message>
    <message>
        <source>set_graph_colors_status_tip</source>
        <translation>Выбрать цвета графиков</translation>
    </message>
    <message>
        <source>swap_bg_fg_color_action</source>
        <translation>Поменять цвета изображения и фона</translation>
    </message>
    <message>
        <source>swap_bg_fg_color_tip</source>
        <translation>Поменять местами цвет изображения и цвет фона</translation>
    </message>
    <message>
        <source>export_as_picture_action</source>
        <translation>Сохранить изображение...</translation>
    </message>
    <message>
        <source>export_chart_as_picture_status_tip</source>
        <translation>Сохранить график как изображение</translation>
    </message>
    <message>
        <source>export_as_csv_action</source>
        <translation>Сохранить в CSV...</translation>
    </message>
    <message>
        <source>export_chart_as_csv_status_tip</source>
        <translation>Сохранить значения графика в файл CSV</translation>
    </message>
    <message>
        <source>chart_properties_action</source>
        <translation>Свойства...</translation>
    </message>
    <message>
        <source>chart_properties_status_tip</source>
        <translation>Свойства графика</translation>
    </message>
    <message>
        <source>chart_features_from_range_action</source>
        <translation>Аннотировать диапазон...</translation>
    </message>
    <message>
        <source>chart_features_from_range_status_tip</source>
        <translation>Создать элементы там, где значения графика лежат в заданном диапазоне</translation>
    </message>
    <message>
        <source>colors_submenu</source>
        <translation>Цвета</translation>
    </message>
    <message>
        <source>auto_win_size_action</source>
        <translation>Автоматический размер окна</translation>
    </message>
    <message>
        <source>auto_win_size_action_status_tip</source>
        <translation>Выбирать размер окна по длине видимого участка</translation>
    </message>
    <message>
        <source>BMP files (*.bmp);;JPG files (*.jpg);;PNG files (*.png)</source>
        <translation>Файлы BMP (*.bmp);;Файлы JPG (*.jpg);;Файлы PNG (*.png)</translation>
    </message>
    <message>
        <source>cant_open_file_to_write_%1</source>
        <translation>Не удаётся открыть файл %1 для записи</translation>
    </message>
    <message>
        <source>cant_write_file_%1_%2</source>
        <translation>Не удалось записать файл %1: %2. Прежний файл не изменён.</translation>
    </message>
    <message>
        <source>unknown_picture_format_%1</source>
        <translation>Изображение %1 не сохранено: имя файла должно оканчиваться на .bmp, .jpg или .png</translation>
    </message>
    <message>
        <source>file_%1_is_open_in_workspace_text</source>
        <translation>Файл %1 открыт в рабочей области: из него прочитаны её документы, и запись поверх него уничтожила бы их. Выберите другое имя.</translation>
    </message>
    <message>
        <source>file_exists_%1_
_overwrite?</source>
        <translation>Файл %1 уже существует.
Заменить его?</translation>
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
        <source>foreground_color</source>
        <translation>Цвет изображения</translation>
    </message>
    <message>
        <source>background_color</source>
        <translation>Цвет фона</translation>
    </message>
</context>
<context>
    <name>GA_KarlinSigAlgorithm</name>
    <message>
        <source>dinucleotides</source>
        <translation>Динуклеотиды</translation>
    </message>
</context>
<context>
    <name>ChartPropertiesDialogBase</name>
    <message>
        <source>caption</source>
        <translation>Свойства графика</translation>
    </message>
    <message>
        <source>dialog_wit</source>
        <translation>Окно усреднения, шаг окна, цвета и толщина линии графика.</translation>
    </message>
    <message>
        <source>manual_mode_group_label</source>
        <translation>Окно усреднения</translation>
    </message>
    <message>
        <source>manual_mode_label</source>
        <translation>Задать окно вручную</translation>
    </message>
    <message>
        <source>window_size_group_label</source>
        <translation>Размер окна</translation>
    </message>
    <message>
        <source>window_size_group_wit</source>
        <translation>Размеры окна на крайних положениях ползунка графика и число его положений.</translation>
    </message>
    <message>
        <source>min_win_size_label</source>
        <translation>Наименьший размер:</translation>
    </message>
    <message>
        <source>max_win_size_label</source>
        <translation>Наибольший размер:</translation>
    </message>
    <message>
        <source>nums_steps_label</source>
        <translation>Число положений:</translation>
    </message>
    <message>
        <source>window_step_group_label</source>
        <translation>Шаг окна</translation>
    </message>
    <message>
        <source>window_step_group_wit</source>
        <translation>Расстояние между началами соседних окон: в процентах размера окна или в нуклеотидах.</translation>
    </message>
    <message>
        <source>window_step_size_label</source>
        <translation>Шаг:</translation>
    </message>
    <message>
        <source>window_step_type_label</source>
        <translation>Единицы шага:</translation>
    </message>
    <message>
        <source>step_percent_radio</source>
        <translation>проценты окна</translation>
    </message>
    <message>
        <source>step_value_radio</source>
        <translation>нуклеотиды</translation>
    </message>
    <message>
        <source>graphics_group_label</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>graphics_group_wit</source>
        <translation>Цвет фона, цвет подписей и линий и толщина линий графика.</translation>
    </message>
    <message>
        <source>bg_color_label</source>
        <translation>Цвет фона:</translation>
    </message>
    <message>
        <source>set_bg_color_tt</source>
        <translation>Выбрать цвет фона</translation>
    </message>
    <message>
        <source>set_bg_color_wit</source>
        <translation>Открывает выбор цвета фона графика.</translation>
    </message>
    <message>
        <source>fg_color_label</source>
        <translation>Цвет изображения:</translation>
    </message>
    <message>
        <source>set_fg_color_tt</source>
        <translation>Выбрать цвет изображения</translation>
    </message>
    <message>
        <source>set_fg_color_wit</source>
        <translation>Открывает выбор цвета подписей, средней линии и отметок выделения.</translation>
    </message>
    <message>
        <source>line_width_label</source>
        <translation>Толщина линии:</translation>
    </message>
    <message>
        <source>help_button</source>
        <translation>Справка</translation>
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
    <name>SetGraphColorDialogBase</name>
    <message>
        <source>set_graph_color_caption</source>
        <translation>Цвета графика</translation>
    </message>
    <message>
        <source>graph_list_wit</source>
        <translation>Кривые графика, цвет изображения и цвет фона. Двойной щелчок открывает выбор цвета.</translation>
    </message>
    <message>
        <source>set_color_button</source>
        <translation>Цвет...</translation>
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
</TS>
